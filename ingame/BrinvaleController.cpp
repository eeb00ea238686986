#include "ingame/BrinvaleController.h"

namespace ingame {

void BrinvaleController::RestartScene() { ONRetryAsObservable->OnNext(true); }

}  // namespace ingame
