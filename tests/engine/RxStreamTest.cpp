/*
 * Pins the behaviour of push streams without a world or frames: subjects, operators chained on
 * them, observable values and the bag that disposes subscriptions. A value travels inside the
 * publisher's call, through the operators, to the handlers, so results are checked right after
 * publishing. Completion, error and disposal end a stream in different ways, and several tests
 * change the stream from a handler while a publication is still running. Subscriptions are held in
 * a CompositeDisposable or a named handle, which controls when they end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ReactiveProperty.h"
#include "engine/Rx.h"

namespace {

using engine::CompositeDisposable;
using engine::ObjectDisposedError;
using engine::ReactiveProperty;
using engine::Subject;
using engine::Subscription;
using engine::Unit;

// Wraps a std::runtime_error so that the tests can check that both type and message arrive
// unchanged.
std::exception_ptr Boom() { return std::make_exception_ptr(std::runtime_error("boom")); }

TEST(EventStream, PublishesSynchronouslyToSubscribersInSubscriptionOrder) {
    engine::CompositeDisposable subscriptions;
    auto s = std::make_shared<Subject<int>>();
    std::vector<std::string> journal;
    for (const char* name : {"a", "b", "c"})
        subscriptions.Add(s->Subscribe([&journal, name](int v) { journal.push_back(name + std::to_string(v)); }));
    s->OnNext(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a1", "b1", "c1"}));
    s->OnNext(2);
    // Two publications to three subscribers make six entries, the last from the third subscriber.
    EXPECT_EQ(journal.size(), 6u);
    EXPECT_EQ(journal.back(), "c2");
}

TEST(EventStream, ErrorWithoutHandlerIsRaisedAgainInsidePublishersOnError) {
    engine::CompositeDisposable subscriptions;
    auto s = std::make_shared<Subject<int>>();
    subscriptions.Add(s->Subscribe([](int) {}));
    // The subscriber gave no error handler, so the exception comes out of the publisher's call
    // with its own type.
    EXPECT_THROW(s->OnError(Boom()), std::runtime_error);

    auto handled = std::make_shared<Subject<int>>();
    std::string seen;
    subscriptions.Add(handled->Subscribe([](int) {},
                                         [&](std::exception_ptr e) {
                                             try {
                                                 std::rethrow_exception(e);
                                             } catch (const std::exception& ex) {
                                                 seen = ex.what();
                                             }
                                         }));
    EXPECT_NO_THROW(handled->OnError(Boom()));
    EXPECT_EQ(seen, "boom");
}

TEST(EventStream, DisposingDuringAPublicationLetsItFinishThenPublishingRaises) {
    engine::CompositeDisposable subscriptions;
    auto s = std::make_shared<Subject<int>>();
    std::vector<int> second;
    // Disposes the subject from the first handler, while the second has yet to hear the 7. The
    // running publication still reaches it.
    subscriptions.Add(s->Subscribe([&](int) { s->Dispose(); }));
    subscriptions.Add(s->Subscribe([&](int v) { second.push_back(v); }));
    s->OnNext(7);
    EXPECT_EQ(second, std::vector<int>{7});
    EXPECT_TRUE(s->IsDisposed());
    EXPECT_THROW(s->OnNext(8), ObjectDisposedError);
    EXPECT_THROW(s->OnCompleted(), ObjectDisposedError);
    EXPECT_THROW(s->OnError(Boom()), ObjectDisposedError);
    EXPECT_THROW(static_cast<void>(s->Subscribe([](int) {})), ObjectDisposedError);
    // Disposing twice is allowed, although publishing and subscribing on a disposed subject raise.
    EXPECT_NO_THROW(s->Dispose());
    EXPECT_EQ(second, std::vector<int>{7});
}

TEST(EventStream, ChangesDuringAPublicationTakeEffectForTheNextOne) {
    engine::CompositeDisposable subscriptions;
    auto s = std::make_shared<Subject<int>>();
    std::vector<std::string> journal;
    // Declared ahead of the first handler, which captures it by reference, and assigned before
    // anything is published. The handler would otherwise dereference a null pointer.
    Subscription second;
    subscriptions.Add(s->Subscribe([&](int v) {
        journal.push_back("a" + std::to_string(v));
        if (v == 1) {
            second->Dispose();  // runs later in this very publication: it hears nothing more
            subscriptions.Add(s->Subscribe([&](int w) { journal.push_back("late" + std::to_string(w)); }));
        }
    }));
    second = s->Subscribe([&](int v) { journal.push_back("b" + std::to_string(v)); });
    s->OnNext(1);
    s->OnNext(2);
    // On 1, the first handler removes "b" before its turn and adds "late", which is not called
    // until the next publication. On 2, "a" and "late" are heard.
    EXPECT_EQ(journal, (std::vector<std::string>{"a1", "a2", "late2"}));
}

TEST(EventStream, SubscriberDroppingTheLastOwnerDuringAPublicationIsSafe) {
    engine::CompositeDisposable subscriptions;
    auto s = std::make_shared<Subject<int>>();
    std::weak_ptr<Subject<int>> weak = s;
    int heard = 0;
    subscriptions.Add(s->Subscribe([&](int) { s.reset(); }));
    subscriptions.Add(s->Subscribe([&](int) { ++heard; }));
    // The handler resets s while the call is running, so the call goes through a raw pointer and
    // does not count as an owner.
    Subject<int>* raw = s.get();
    raw->OnNext(1);
    EXPECT_EQ(heard, 1);
    // The subject lived through the publication and then went, which also shows that the
    // subscriptions still in the bag do not keep it alive.
    EXPECT_TRUE(weak.expired());
}

TEST(EventStream, FinishedStreamIgnoresValuesAndTellsLateSubscribersAtOnce) {
    engine::CompositeDisposable subscriptions;
    auto done = std::make_shared<Subject<int>>();
    int values = 0;
    bool completed = false;
    subscriptions.Add(done->Subscribe([&](int) { ++values; }, [&] { completed = true; }));
    done->OnCompleted();
    // After completion a value is ignored silently, whereas a disposed subject raises.
    done->OnNext(1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(values, 0);
    bool lateCompleted = false;
    subscriptions.Add(done->Subscribe([](int) {}, [&] { lateCompleted = true; }));
    // The late subscriber hears of the completion inside Subscribe itself.
    EXPECT_TRUE(lateCompleted);

    auto failed = std::make_shared<Subject<int>>();
    EXPECT_NO_THROW(failed->OnError(Boom()));  // nobody listens yet
    // The stored error reaches the new subscriber at once and, as it has no error handler, is
    // raised out of Subscribe.
    EXPECT_THROW(static_cast<void>(failed->Subscribe([](int) {})), std::runtime_error);
}

TEST(EventStream, UnitStreamsTakeHandlersWithoutArguments) {
    engine::CompositeDisposable subscriptions;
    auto s = std::make_shared<Subject<Unit>>();
    int clicks = 0;
    subscriptions.Add(s->Subscribe([&] { ++clicks; }));
    s->OnNext({});
    s->OnNext({});
    EXPECT_EQ(clicks, 2);
}

TEST(StreamOperators, WhereSelectAndFirstChainOnASource) {
    engine::CompositeDisposable subscriptions;
    auto s = std::make_shared<Subject<int>>();
    std::vector<std::string> got;
    bool completed = false;
    subscriptions.Add(s->Where([](int v) { return v % 2 == 0; })
                          ->Select([](int v) { return "#" + std::to_string(v); })
                          ->First()
                          ->Subscribe([&](const std::string& v) { got.push_back(v); }, [&] { completed = true; }));
    // 1 and 3 are filtered out, 4 becomes "#4" and First completes on it, so the 6 reaches nobody.
    for (int v : {1, 3, 4, 6}) s->OnNext(v);
    EXPECT_EQ(got, std::vector<std::string>{"#4"});
    EXPECT_TRUE(completed);
    EXPECT_FALSE(s->HasObservers());  // First let go of the source
}

TEST(StreamOperators, FirstOfAStreamThatEndsEmptyIsAnError) {
    engine::CompositeDisposable subscriptions;
    auto s = std::make_shared<Subject<int>>();
    subscriptions.Add(s->First()->Subscribe([](int) {}));
    // First has no value to deliver and the subscriber no error handler, so the error travels back
    // up to the source's OnCompleted.
    EXPECT_THROW(s->OnCompleted(), engine::EmptyStreamError);
}

TEST(StreamOperators, DisposingTheOperatorSubscriptionEndsTheSourceSubscription) {
    auto s = std::make_shared<Subject<int>>();
    int heard = 0;
    auto sub = s->Where([](int) { return true; })->Subscribe([&](int) { ++heard; });
    s->OnNext(1);
    // Disposing at the end of the chain must also release the subscription that Where holds on the
    // source.
    sub->Dispose();
    s->OnNext(2);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(s->HasObservers());
}

TEST(StreamOperators, AsObservableForwardsButCannotPublish) {
    engine::CompositeDisposable subscriptions;
    auto s = std::make_shared<Subject<int>>();
    engine::Observable<int> view = s->AsObservable();
    // The view is not the subject under another type, so its holder cannot cast it back to
    // something that publishes.
    EXPECT_EQ(std::dynamic_pointer_cast<engine::IObserver<int>>(view), nullptr);
    int heard = 0;
    subscriptions.Add(view->Subscribe([&](int v) { heard = v; }));
    s->OnNext(5);
    EXPECT_EQ(heard, 5);
}

TEST(ObservableValue, TellsANewObserverAtOnceAndThenOnlyRealChanges) {
    engine::CompositeDisposable subscriptions;
    ReactiveProperty<int> p = 0;
    std::vector<int> seen;
    subscriptions.Add(p.Subscribe([&](int v) { seen.push_back(v); }));
    for (int v : {0, 1, 1, 2, 2, 2, 3, 0}) p.SetValue(v);
    // The leading 0 is the value told on subscribing. The 0 set first and the repeats of 1 and 2
    // are skipped, while the last 0 counts because it differs from the 3 before it.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(p.Value(), 0);
}

TEST(ObservableValue, AnObserverChangingTheValueLeavesEveryoneWithTheNewest) {
    engine::CompositeDisposable subscriptions;
    ReactiveProperty<int> p = 0;
    std::vector<int> second;
    subscriptions.Add(p.Subscribe([&](int v) {
        // The condition ends the recursion, since the nested call arrives here with 5.
        if (v == 1) p.SetValue(5);
    }));
    subscriptions.Add(p.Subscribe([&](int v) { second.push_back(v); }));
    p.SetValue(1);
    // The nested change tells the second observer 5 first. The outer publication of 1 must then
    // skip it, or it would be left with an outdated value.
    EXPECT_EQ(second, (std::vector<int>{0, 5}));
    EXPECT_EQ(p.Value(), 5);
}

TEST(ObservableValue, ACopyTakesTheValueButNotTheObservers) {
    engine::CompositeDisposable subscriptions;
    ReactiveProperty<std::string> original = std::string("Stable");
    int told = 0;
    subscriptions.Add(original.Subscribe([&](const std::string&) { ++told; }));
    ReactiveProperty<std::string> clone(original);
    clone.SetValue("Drag");
    EXPECT_EQ(clone.Value(), "Drag");
    EXPECT_EQ(original.Value(), "Stable");
    // The one call came from subscribing. Changing the clone did not reach the original's
    // observer.
    EXPECT_EQ(told, 1);
}

TEST(ObservableValue, ReadOnlyViewAndOperatorsFollowTheValue) {
    engine::CompositeDisposable subscriptions;
    ReactiveProperty<float> margin = 0.5f;
    auto view = margin.AsReadOnly();
    std::vector<float> bigger;
    // The starting 0.5 and the later 0.25 fail the test, so just 2.0 gets through. These values
    // are exact in binary, which makes comparing floats for equality sound here.
    subscriptions.Add(view->Where([](float v) { return v > 1.0f; })->Subscribe([&](float v) { bigger.push_back(v); }));
    margin.SetValue(2.0f);
    margin.SetValue(0.25f);
    EXPECT_EQ(view->Value(), 0.25f);
    EXPECT_EQ(bigger, std::vector<float>{2.0f});
    int firstSeen = -1;
    subscriptions.Add(
        margin.AsObservable()->Select([](float v) { return static_cast<int>(v * 4); })->First()->Subscribe([&](int v) {
            firstSeen = v;
        }));
    // The current 0.25 times 4 gives 1.
    EXPECT_EQ(firstSeen, 1);  // told the current value at once, and done
}

TEST(ObservableValue, DisposeCompletesObservers) {
    engine::CompositeDisposable subscriptions;
    ReactiveProperty<int> p = 1;
    bool completed = false;
    int last = 0;
    subscriptions.Add(p.Subscribe([&](int v) { last = v; }, [&] { completed = true; }));
    p.Dispose();
    // Disposal ends the notifications but not the storage: the value becomes 9 while the observer
    // keeps the 1 it heard on subscribing.
    p.SetValue(9);
    EXPECT_TRUE(completed);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(p.Value(), 9);
}

TEST(CompositeDisposable, DisposesInOrderAndAtOnceAfterwardsAndWhenDestroyed) {
    std::vector<int> order;
    // Makes a subscription that does nothing but record its number when disposed, so the vector
    // shows both the order and any double disposal.
    auto mark = [&](int i) { return engine::MakeSubscription([&order, i] { order.push_back(i); }); };
    {
        CompositeDisposable bag;
        bag.Add(mark(1));
        bag.Add(mark(2));
        // A copy starts empty. Sharing the entries would leave two bags responsible for the same
        // subscriptions.
        CompositeDisposable copy(bag);
        EXPECT_EQ(copy.Count(), 0u);
        bag.Dispose();
        EXPECT_EQ(order, (std::vector<int>{1, 2}));
        // The bag is already disposed, so what is added now is disposed on the spot and not kept.
        bag.Add(mark(3));
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
        // Not disposed by hand: leaving the block destroys it, which records the 4 checked below.
        CompositeDisposable scoped;
        scoped.Add(mark(4));
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(CompositeDisposable, ClearKeepsItUsable) {
    auto s = std::make_shared<Subject<int>>();
    int heard = 0;
    CompositeDisposable bag;
    bag.Add(s->Subscribe([&](int) { ++heard; }));
    // Ends the held subscription as Dispose would, but leaves the bag open. The 1 is therefore
    // missed, while the handler added afterwards stays subscribed and hears the 2.
    bag.Clear();
    s->OnNext(1);
    bag.Add(s->Subscribe([&](int) { ++heard; }));
    s->OnNext(2);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(bag.IsDisposed());
}

}  // namespace
