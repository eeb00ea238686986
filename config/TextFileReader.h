#pragma once
// The loader that reads a whole text file: UTF-8, or the encoding its byte-order mark names (UTF-8, UTF-16 or
// UTF-32, either byte order). The mark is not part of the text. Bytes that are not valid in the encoding
// are an error of the load step rather than characters silently replaced.
#include <optional>
#include <string>

#include "config/GenericLoader.h"
#include "config/LoaderResultBinders.h"

class TextFileReader : public GenericLoader, public IStringResultBinder {
public:
    const std::optional<std::u16string>& StringResult() const override { return _stringResult; }

protected:
    void InheritedLoadLogic(const std::string& pathContext) override;

private:
    std::optional<std::u16string> _stringResult;
};
