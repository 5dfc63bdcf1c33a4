/*
 * Checks the engine's type registry and the lifetime of entities in a bare world. The fixture
 * registers a small family of types, starts a test screen, and the tests then create entities by
 * type id. Lookups by type include descendants, and a destroyed entity leaves them at once, while
 * its slot is reclaimed only at a later step.
 */
#include "tests/support/bare_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tt {
namespace {

struct Base : Entity {
  // Borrowed from the test and null until set, so handlers can run without it.
  std::vector<std::string>* log = nullptr;
  void onTimer(int n) override {
    if (log) log->push_back("base" + std::to_string(n));
  }
};
struct Child : Base {
  void onTimer(int n) override {
    if (log) log->push_back("child" + std::to_string(n));
    // The parent's handler runs only because of this call, and after the child's own entry.
    Base::onTimer(n);
  }
};
// Adds nothing, so any handler the registry reports for it is inherited.
struct GrandChild : Child {};
struct Other : Entity {
  int destroyed = 0;
  void onDestroy() override { ++destroyed; }
};

class EntitiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Parents are registered before their children, and all types before the world starts.
    base = w.world.types().add<Base>("base");
    child = w.world.types().add<Child, Base>("child");
    grand = w.world.types().add<GrandChild, Child>("grandChild");
    other = w.world.types().add<Other>("other");
    w.world.start(w.addScreen("rm_test"));
  }
  testing::BareWorld w;
  TypeId base = kNone, child = kNone, grand = kNone, other = kNone;
};

TEST_F(EntitiesTest, RegistryKnowsNamesAncestryAndHandlers) {
  TypeRegistry& types = w.world.types();
  EXPECT_EQ(types.find("child"), child);
  EXPECT_EQ(types.find("nothing"), kNone);
  EXPECT_EQ(types.add<Other>("other"), kNone) << "a name is registered once";
  EXPECT_TRUE(types.isA(grand, base));
  EXPECT_TRUE(types.isA(grand, grand));
  EXPECT_FALSE(types.isA(base, child));
  EXPECT_FALSE(types.isA(other, base));
  EXPECT_FALSE(types.isA(kNone, base));
  // Inherited handlers count; undefined ones do not.
  EXPECT_TRUE(types.info(grand).has(Handler::kTimer));
  EXPECT_FALSE(types.info(grand).has(Handler::kFrame));
  EXPECT_TRUE(types.info(other).has(Handler::kDestroy));
  EXPECT_FALSE(types.info(other).has(Handler::kTimer));
}

// A class registered from a table: each name is its own type, under the
// same parent, and each instance reads its own row.
TEST_F(EntitiesTest, OneClassUnderSeveralNamesKeepsEachVariant) {
  struct Row : Child {
    int row = kNone;
    // The variant is read at creation, so the type information must already be in place when
    // onCreate runs.
    void onCreate() override { row = typeInfo().variant; }
  };
  TypeRegistry& types = w.world.types();
  const TypeId first = types.add<Row, Child>("rowFirst", {.variant = 0});
  const TypeId second = types.add<Row, Child>("rowSecond", {.variant = 1});
  ASSERT_NE(first, kNone);
  ASSERT_NE(second, kNone);
  EXPECT_NE(first, second);
  EXPECT_TRUE(types.isA(second, child));
  EXPECT_FALSE(types.isA(second, first));
  // With several names for one class, the lookup by class gives the first one registered.
  EXPECT_EQ(types.idOf<Row>(), first);
  EXPECT_EQ(types.info(child).variant, kNone) << "a type without one has none";
  // The second type is created first, so a row handed out in order of creation would fail.
  EXPECT_EQ(static_cast<Row*>(w.world.create(second, 0, 0, 0))->row, 1);
  EXPECT_EQ(static_cast<Row*>(w.world.create(first, 0, 0, 0))->row, 0);
  EXPECT_EQ(w.world.count(second), 1);
}

TEST_F(EntitiesTest, ParentHandlerRunsFromChild) {
  std::vector<std::string> log;
  auto* e = static_cast<Base*>(w.world.create(grand, 0, 0, 0));
  e->log = &log;
  // The grandchild has no handler of its own: the child's runs and passes the call on to the base.
  e->runTimer(3);
  EXPECT_EQ(log, (std::vector<std::string>{"child3", "base3"}));
}

TEST_F(EntitiesTest, ForEachCoversDescendantsInCreationOrder) {
  // The x values serve as labels for the order of the visit.
  Entity* a = w.world.create(child, 1, 0, 0);
  w.world.create(other, 2, 0, 0);
  Entity* c = w.world.create(grand, 3, 0, 0);
  Entity* d = w.world.create(base, 4, 0, 0);
  std::vector<float> seen;
  w.world.forEach(child, [&](Entity& e) { seen.push_back(e.x); });
  // The base entity at 4 is left out, being a parent and not a descendant of child.
  EXPECT_EQ(seen, (std::vector<float>{1, 3}));
  EXPECT_EQ(w.world.count(base), 3);
  EXPECT_EQ(w.world.count(kNone), 0);
  EXPECT_EQ(w.world.first(base), a);
  // From 3.8 the distances are 2.8, 0.8 and 0.2, so the one at 4 wins; the unrelated entity at 2
  // does not count.
  EXPECT_EQ(w.world.nearest(base, 3.8f, 0), d);
  EXPECT_EQ(w.world.nearest(kNone, 0, 0), nullptr);
  c->destroy();
  EXPECT_EQ(w.world.count(base), 2) << "a destroyed entity leaves iteration at once";
}

TEST_F(EntitiesTest, DestroyedIdsNeverComeBack) {
  Entity* a = w.world.create(other, 0, 0, 0);
  // The id is copied because the pointer must not be used after the step below.
  const EntityId old_id = a->id();
  a->destroy();
  a->destroy();  // twice is harmless
  EXPECT_FALSE(w.world.exists(old_id));
  w.step();  // the slot is reclaimed and may be reused
  Entity* b = w.world.create(other, 0, 0, 0);
  EXPECT_NE(b->id(), old_id);
  EXPECT_FALSE(w.world.exists(old_id));
  EXPECT_TRUE(w.world.exists(b->id()));
  EXPECT_GT(b->serial(), 1u);
  EXPECT_FALSE(w.world.exists(kNoEntity));
  EXPECT_EQ(w.world.create(kNone, 0, 0, 0), nullptr);
}

TEST_F(EntitiesTest, DestroyRunsHandlerOnceAndSkipsTheRestOfAPass) {
  auto* a = static_cast<Other*>(w.world.create(other, 0, 0, 0));
  auto* b = static_cast<Other*>(w.world.create(other, 0, 0, 0));
  int visited = 0;
  w.world.forEach(other, [&](Entity& e) {
    ++visited;
    // The entity destroyed here has not been visited yet, so the pass must drop it even though it
    // was there at the start.
    if (&e == a) b->destroy();
  });
  EXPECT_EQ(visited, 1);
  // No step has been taken, so the handler ran within destroy itself.
  EXPECT_EQ(b->destroyed, 1);
  EXPECT_EQ(a->destroyed, 0);
}

}  // namespace
}  // namespace tt
