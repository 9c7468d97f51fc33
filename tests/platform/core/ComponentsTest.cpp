/*
 * Tests the component tree, where components with an owner are listed in it, notified as others
 * join or leave, and destroyed with it. TProbe writes each notification and its own death into a
 * log owned by the test, so a test can check the order in which owners, owned components and
 * watchers hear of changes. The last tests check name rules, free notification and the errors
 * Assign raises for pairs it cannot handle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Classes.h"

namespace {

// Records what it hears and when it dies.
class TProbe : public TComponent {
 public:
  TProbe(TComponent* owner, std::vector<std::string>* log, const std::string& tag, bool ignoresInsertions = false)
      : TComponent(owner), FLog(log), FTag(tag) {
    if (ignoresInsertions) IgnoreInsertions();
  }
  // The entry is written before the base destructor runs, so "~tag" always comes before anything
  // logged while the base takes the probe out of its owner.
  ~TProbe() override { FLog->push_back("~" + FTag); }
  const char* ClassName() const override { return "TProbe"; }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    // The base call comes first, so anything the base forwards to owned components is logged
    // before this probe's own entry.
    TComponent::Notification(component, operation);
    FLog->push_back(FTag + (operation == opInsert ? " +" : " -") + component->Name());
  }

 private:
  // Not owned: the vector must outlive every probe that writes to it.
  std::vector<std::string>* FLog;
  std::string FTag;
};

TEST(Components, OwnerDestroysWhatItOwnsLastFirst) {
  std::vector<std::string> log;
  auto* owner = new TProbe(nullptr, &log, "owner");
  auto* a = new TProbe(owner, &log, "a");
  a->SetName("A");
  auto* b = new TProbe(owner, &log, "b");
  b->SetName("B");
  auto* c = new TComponent(a);
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(1), b);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(c->Owner(), a);
  EXPECT_EQ(owner->FindComponent("b"), b);  // names ignore case
  EXPECT_EQ(owner->FindComponent(""), nullptr);
  // With two owned components, valid indexes are 0 and 1.
  EXPECT_THROW(owner->Components(2), EListError);
  log.clear();
  delete owner;
  // The owner's own entry comes first because its derived destructor runs before its base destroys
  // what it owns, from the last added (b) to the first (a).
  EXPECT_EQ(log, (std::vector<std::string>{"~owner", "~b", "~a"}));
}

TEST(Components, DeletingAComponentTakesItOutOfItsOwner) {
  std::vector<std::string> log;
  TProbe owner(nullptr, &log, "owner");
  auto* a = new TProbe(&owner, &log, "a");
  a->SetName("A");
  EXPECT_EQ(log.back(), "owner +");  // inserted before it had a name
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 0);
  // "owner -A" follows "~a" because the removal notice is sent from the base destructor, after
  // TProbe's destructor has logged.
  EXPECT_EQ(log, (std::vector<std::string>{"owner +", "~a", "owner -A"}));
}

TEST(Components, OneThatIgnoresInsertionsHearsRemovalsAndPassesInsertionsOnToWhatItOwns) {
  std::vector<std::string> log;
  TProbe owner(nullptr, &log, "owner");
  auto* deaf = new TProbe(&owner, &log, "deaf", true);
  log.clear();
  auto* a = new TProbe(&owner, &log, "a");
  a->SetName("A");
  // Not "deaf +"; the new one is no probe yet while it is inserted.
  EXPECT_EQ(log, (std::vector<std::string>{"owner +"}));
  new TProbe(deaf, &log, "inner");
  log.clear();
  auto* b = new TProbe(&owner, &log, "b");
  b->SetName("B");
  // Each component's entry follows those of what it owns (inner before deaf), and the owner's
  // entry comes last.
  EXPECT_EQ(log, (std::vector<std::string>{"a +", "inner +", "deaf +", "owner +"}));
  log.clear();
  delete a;
  // a has been destroyed by the time removal is notified, so only the others log, b first.
  EXPECT_EQ(log, (std::vector<std::string>{"~a", "b -A", "inner -A", "deaf -A", "owner -A"}));
}

TEST(Components, NamesAreValidatedAndUniqueInTheOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Button1");
  try {
    b->SetName("BUTTON1");
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component named BUTTON1 already exists");
  }
  try {
    b->SetName("1x");
    FAIL();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "'1x' is not a valid component name");
  }
  a->SetName("button1");  // renaming itself in another case is fine
  // An empty name is accepted, and a name can be cleared this way.
  b->SetName("");
  EXPECT_EQ(b->Name(), "");
}

TEST(Components, FreeNotificationReachesTheWatcher) {
  std::vector<std::string> log;
  TProbe watcher(nullptr, &log, "w");
  {
    TComponent watched(nullptr);
    watched.SetName("Img");
    watched.FreeNotification(&watcher);
    EXPECT_TRUE(watched.ComponentState() & csFreeNotification);
  }
  // The watcher has no owner link to the watched component, yet it still hears of its destruction.
  EXPECT_EQ(log, (std::vector<std::string>{"w -Img"}));
  log.clear();
  // The watcher dies first: the watched one must forget it.
  auto* w2 = new TProbe(nullptr, &log, "w2");
  TComponent watched(nullptr);
  watched.FreeNotification(w2);
  // This passes only if destroying watched later does not reach the deleted w2.
  delete w2;
  SUCCEED();
}

class TPoint3 : public TPersistent {
 public:
  int x = 0;
  void Assign(TPersistent* source) override {
    if (auto* p = dynamic_cast<TPoint3*>(source)) {
      x = p->x;
      return;
    }
    // Unhandled sources go to the base, which throws EConvertError naming both classes, or "nil"
    // for a null source.
    TPersistent::Assign(source);
  }
  const char* ClassName() const override { return "TPoint3"; }
};

TEST(Components, AssignReportsUnknownPairs) {
  TPoint3 a, b;
  b.x = 5;
  a.Assign(&b);
  EXPECT_EQ(a.x, 5);
  TStringList list;
  try {
    a.Assign(&list);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TStringList to a TPoint3");
  }
  try {
    a.Assign(nullptr);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a nil to a TPoint3");
  }
}

}  // namespace
