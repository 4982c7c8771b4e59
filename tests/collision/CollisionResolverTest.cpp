// The resolver's filing, its per-frame passes and what they report to begin and end handlers.
#include "ResolverFixture.h"

#include "collision/CircleShape.h"
#include "collision/CollisionHooks.h"

#include <gmock/gmock.h>

namespace {

using CollisionResolverTest = ResolverTest;

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::SizeIs;

// The number given to createShape is a kind, not the resulting shapeType: kind 2 makes a RectShape
// that reports type 1, like a polygon. Unknown kinds return null and leave nothing in either list,
// which the exact list checks below confirm.
TEST(CollisionResolverCreate, MakesTheThreeKindsAndNothingElse) {
    CollisionResolver resolver;
    ShapeCollision* polygon = resolver.createShape(1);
    ShapeCollision* rect = resolver.createShape(2);
    ShapeCollision* circle = resolver.createShape(3);
    EXPECT_EQ(polygon->shapeType, 1);
    EXPECT_NE(dynamic_cast<RectShape*>(rect), nullptr);
    EXPECT_EQ(rect->shapeType, 1);
    EXPECT_EQ(circle->shapeType, 3);
    EXPECT_EQ(resolver.createShape(0), nullptr);
    EXPECT_EQ(resolver.createShape(4), nullptr);
    EXPECT_THAT(resolver.getShapes(), ElementsAre(polygon, rect, circle));
    // A new shape is in the owned list at once and also waits in the pending list until the next
    // resolve files it.
    EXPECT_THAT(resolver.getPendingShapes(), ElementsAre(polygon, rect, circle));
    EXPECT_TRUE(resolver.findTarget(rect));
}

// addShape hands ownership to the resolver. The inner block ends its life before the count is
// checked, with one shape filed, one inactive and one still pending.
TEST(CollisionResolverCreate, DestructionDeletesEveryShapeWhateverItsState) {
    // Static because a local class cannot use an automatic variable of the function around it.
    static int deleted = 0;
    struct Counted : RectShape {
        ~Counted() override { ++deleted; }
    };
    {
        CollisionResolver resolver;
        auto* filed = new Counted;
        auto* inactive = new Counted;
        inactive->active = false;
        resolver.addShape(filed);
        resolver.addShape(inactive);
        resolver.resolve();
        resolver.addShape(new Counted); // still pending
    }
    EXPECT_EQ(deleted, 3);
}

TEST_F(CollisionResolverTest, FilesByBitsAtTheNextResolveOnly) {
    RectShape* e1 = addRect(enemyBits, 0, 0);
    RectShape* b1 = addRect(bulletBits, 100, 0);
    RectShape* e2 = addRect(enemyBits, 200, 0);
    EXPECT_THAT(resolver.getGroups(), IsEmpty());
    resolver.resolve();
    // Groups are in the order in which their category was first met, so the enemies' group
    // precedes the bullets', and shapes keep their creation order within a group.
    ASSERT_THAT(resolver.getGroups(), SizeIs(2));
    EXPECT_EQ(resolver.getGroups()[0]->category, 4);
    EXPECT_THAT(resolver.getGroups()[0]->shapes, ElementsAre(e1, e2));
    EXPECT_THAT(resolver.getGroups()[1]->shapes, ElementsAre(b1));
    EXPECT_EQ(e2->group, resolver.getGroups()[0]);
    EXPECT_THAT(resolver.getPendingShapes(), IsEmpty());

    // Bits changed after filing are not looked at again.
    e1->categoryBits = 8;
    resolver.resolve();
    EXPECT_THAT(resolver.getGroups()[0]->shapes, ElementsAre(e1, e2));
}

TEST_F(CollisionResolverTest, ShapeCreatedAfterTheFramesResolveWaitsForTheNext) {
    listen(2, 4);
    addRect(enemyBits, 0, 0);
    resolver.resolve();
    // Created on top of the enemy but after the pass, so it is still pending and nothing is
    // reported until the second resolve files and tests it.
    RectShape* bullet = addRect(bulletBits, 0, 0);
    EXPECT_THAT(recorder.begins, IsEmpty());
    resolver.resolve();
    ASSERT_THAT(recorder.begins, SizeIs(1));
    EXPECT_EQ(recorder.begins[0].first, bullet);
}

TEST_F(CollisionResolverTest, ShapesOfOneGroupAreNeverPaired) {
    // Listening for type 4 against itself makes sure that silence means the two enemies were not
    // paired, not that no handler was registered.
    listen(4, 4);
    addRect(enemyBits, 0, 0);
    addRect(enemyBits, 0, 0);
    // Adds a second group, so that there is a group pair to work through, and sits too far away to
    // touch anything.
    addRect(bulletBits, 500, 0);
    resolver.resolve();
    resolver.resolve();
    EXPECT_THAT(recorder.begins, IsEmpty());
}

TEST_F(CollisionResolverTest, GroupsWhoseMasksMissEachOtherAreNotTested) {
    // Handlers are registered for both pairs and all three shapes overlap, so only the masks can
    // explain that nothing is reported.
    listen(1, 16);
    listen(8, 16);
    addRect(playerBits, 0, 0);
    addRect(wallBits, 0, 0);
    addRect(projectileBits, 0, 0);
    resolver.resolve();
    EXPECT_THAT(recorder.begins, IsEmpty());
}

// The handler is registered for types 2 and 4, so the bullet must arrive first even when the
// enemy's group comes first in the resolver. A new resolver in each round is needed because the
// group order is fixed by what is filed first.
TEST(CollisionResolverHandlers, HandlerGetsTheShapeOfItsFirstTypeFirstWhicheverGroupCameFirst) {
    for (bool enemyFirst : {true, false}) {
        CollisionResolver local;
        ContactRecorder seen;
        local.addHandler(&seen, &ContactRecorder::onBegin, 2, 4, 1);
        // The bits are set after createShape but before resolve, which is when they are read for
        // filing.
        auto add = [&](ShapeBits bits) {
            auto* r = static_cast<RectShape*>(local.createShape(2));
            r->initRect(10, 10);
            r->categoryBits = bits.category;
            r->maskBits = bits.mask;
            r->collisionType = bits.type;
            return r;
        };
        // Creation order decides group order, so the enemy is made either before or after the
        // bullet.
        ShapeCollision* enemy = enemyFirst ? add(enemyBits) : nullptr;
        ShapeCollision* bullet = add(bulletBits);
        if (!enemyFirst) enemy = add(enemyBits);
        local.resolve();
        EXPECT_THAT(seen.begins, ElementsAre(Pair(bullet, enemy))) << "enemy first: " << enemyFirst;
    }
}

// The sequence is begin in frame one, then end and begin again in frames two and three, giving
// three begins and two ends for a pair that never moved. A handler with lasting effects therefore
// has to expect repeated begins.
TEST_F(CollisionResolverTest, WithSeveralGroupPairsALastingOverlapIsReportedEveryFrame) {
    listen(2, 4);
    listen(4, 1);
    // The player touches nothing; its group is there to create further group pairs, whose passes
    // end the bullet's contact.
    addRect(playerBits, 500, 0);
    RectShape* enemy = addRect(enemyBits, 0, 0);
    RectShape* bullet = addRect(bulletBits, 2, 0);
    for (int frame = 0; frame < 3; ++frame) resolver.resolve();
    EXPECT_THAT(recorder.begins, ElementsAre(Pair(bullet, enemy), Pair(bullet, enemy), Pair(bullet, enemy)));
    // The other passes end it in between: it also ends in every frame after the first.
    EXPECT_THAT(recorder.ends, ElementsAre(Pair(bullet, enemy), Pair(bullet, enemy)));
}

// With a single group pair no other pass interferes, so a begin comes only on a real change from
// apart to touching and an end only on the way back.
TEST_F(CollisionResolverTest, WithOneGroupPairALastingOverlapIsReportedOnceUntilItEnds) {
    listen(4, 1);
    RectShape* player = addRect(playerBits, 0, 0);
    RectShape* enemy = addRect(enemyBits, 3, 0);
    for (int frame = 0; frame < 3; ++frame) resolver.resolve();
    EXPECT_THAT(recorder.begins, ElementsAre(Pair(enemy, player)));
    EXPECT_THAT(recorder.ends, IsEmpty());

    enemy->setShapePosition(100, 0);
    resolver.resolve();
    EXPECT_THAT(recorder.ends, ElementsAre(Pair(enemy, player)));
    enemy->setShapePosition(3, 0);
    resolver.resolve();
    // The second resolve in the same place must not add a third begin.
    resolver.resolve();
    EXPECT_THAT(recorder.begins, ElementsAre(Pair(enemy, player), Pair(enemy, player)));

    // Once a bullet group exists, the repeats of the previous test apply for good.
    RectShape* bullet = addRect(bulletBits, 900, 0);
    resolver.resolve();
    // Neither its distance nor its being inactive helps: the group stays once filed, and its
    // passes are enough to make the other contact repeat.
    bullet->active = false;
    recorder.clear();
    resolver.resolve();
    resolver.resolve();
    EXPECT_THAT(recorder.begins, ElementsAre(Pair(enemy, player), Pair(enemy, player)));
}

// Inactive affects reporting only. resolve still brings the world points up to date, so a shape
// switched on again does not work with stale corners.
TEST_F(CollisionResolverTest, InactiveShapeIsPreparedButNeverReported) {
    listen(2, 4);
    RectShape* enemy = addRect(enemyBits, 0, 0);
    RectShape* bullet = addRect(bulletBits, 500, 0);
    bullet->active = false;
    // Written directly, bypassing setShapePosition, so the world points still belong to x 500
    // until resolve prepares them. For a rectangle 10 wide at x 0, the first corner is then at -5.
    bullet->shapeX = 0; // moved without preparing
    resolver.resolve();
    EXPECT_FLOAT_EQ(bullet->worldPoints[0].x, -5);
    EXPECT_THAT(recorder.begins, IsEmpty());
    // The roles are swapped to show that one inactive shape on either side is enough to silence
    // the pair.
    enemy->active = false;
    bullet->active = true;
    resolver.resolve();
    EXPECT_THAT(recorder.begins, IsEmpty());
}

// The pairs of a pass are collected before the handlers run. The bullet at 0 overlaps the enemies
// at -3 and 3, so the second hit arrives although the first has already made the bullet inactive.
// A handler that wants one hit per bullet must check active itself.
TEST_F(CollisionResolverTest, ClearingAShapeInAHandlerKeepsPairsAlreadyCollected) {
    struct Burst {
        void hit(ShapeCollision* bullet, ShapeCollision* enemy) {
            seen.emplace_back(bullet, enemy);
            bullet->active = false;
        }
        ShapePairs seen;
    } burst;
    resolver.addHandler(&burst, &Burst::hit, 2, 4, 1);
    RectShape* e1 = addRect(enemyBits, -3, 0);
    RectShape* e2 = addRect(enemyBits, 3, 0);
    RectShape* bullet = addRect(bulletBits, 0, 0);
    resolver.resolve();
    EXPECT_THAT(burst.seen, ElementsAre(Pair(bullet, e1), Pair(bullet, e2)));
    // From the next frame on the inactive bullet yields no pairs, so the count stays at two.
    resolver.resolve();
    EXPECT_THAT(burst.seen, SizeIs(2));
}

// A handler may call createShape in the middle of resolve, because the new shape goes to the
// pending list and leaves the groups being walked untouched.
TEST_F(CollisionResolverTest, ShapesCreatedInAHandlerWaitForTheNextFrame) {
    struct Spawner {
        void hit(ShapeCollision*, ShapeCollision*) {
            ++calls;
            auto* r = static_cast<RectShape*>(resolver->createShape(2));
            r->initRect(10, 10);
            r->categoryBits = 2;
            r->maskBits = 29;
            r->collisionType = 2;
        }
        CollisionResolver* resolver;
        int calls = 0;
    } spawner{&resolver};
    resolver.addHandler(&spawner, &Spawner::hit, 2, 4, 1);
    addRect(enemyBits, 0, 0);
    addRect(bulletBits, 0, 0);
    resolver.resolve();
    // The new shape has the bullet's bits and type and would qualify for the same handler, but it
    // is not tested in the pass that created it.
    EXPECT_EQ(spawner.calls, 1);
    EXPECT_THAT(resolver.getPendingShapes(), SizeIs(1));
}

// Unlike clearing active, removal also cancels pairs already collected. Otherwise the handler
// would be given a shape the resolver no longer knows.
TEST_F(CollisionResolverTest, RemovingAShapeInAHandlerDropsItsRemainingPairs) {
    struct Remover {
        void hit(ShapeCollision* bullet, ShapeCollision* enemy) {
            seen.emplace_back(bullet, enemy);
            // exchange empties victim before removeShape runs, so a further call cannot remove the
            // same shape twice.
            if (victim) resolver->removeShape(std::exchange(victim, nullptr));
        }
        CollisionResolver* resolver;
        ShapeCollision* victim;
        ShapePairs seen;
    };
    listen(4, 1);
    // Brings in more group pairs, under which a lasting overlap is reported in every frame. A
    // leftover entry for the bullet would therefore show in the second resolve.
    addRect(playerBits, 500, 0);
    RectShape* e1 = addRect(enemyBits, -3, 0);
    addRect(enemyBits, 3, 0);
    RectShape* bullet = addRect(bulletBits, 0, 0);
    Remover remover{&resolver, bullet, {}};
    resolver.addHandler(&remover, &Remover::hit, 2, 4, 1);
    resolver.resolve();
    EXPECT_THAT(remover.seen, ElementsAre(Pair(bullet, e1)));
    // The pointer serves only as a value to look up here; the shape itself must not be used after
    // its removal.
    EXPECT_FALSE(resolver.findTarget(bullet));
    resolver.resolve();
    EXPECT_THAT(remover.seen, SizeIs(1));
}

TEST_F(CollisionResolverTest, RemoveShapeLeavesNoEntryAnywhere) {
    listen(2, 4);
    RectShape* enemy = addRect(enemyBits, 0, 0);
    RectShape* bullet = addRect(bulletBits, 0, 0);
    resolver.resolve();
    // A contact keeps its shapes in group order, enemy first, while the handler for (2, 4)
    // receives the bullet first. The two orders are independent.
    ASSERT_THAT(resolver.getActivePairs(),
                ElementsAre(testing::AllOf(testing::Field(&ContactPair::first, enemy),
                                           testing::Field(&ContactPair::second, bullet))));
    // Not resolved yet, so the loop removes one filed shape and one pending shape.
    RectShape* waiting = addRect(bulletBits, 0, 0);

    for (ShapeCollision* s : {static_cast<ShapeCollision*>(bullet), static_cast<ShapeCollision*>(waiting)}) {
        resolver.removeShape(s);
        EXPECT_FALSE(resolver.findTarget(s));
    }
    EXPECT_THAT(resolver.getShapes(), ElementsAre(enemy));
    EXPECT_THAT(resolver.getPendingShapes(), IsEmpty());
    // The bullets' group may remain after its last shape has gone; what matters is that it holds
    // no pointer to a removed one.
    for (CollisionGroup* g : resolver.getGroups()) {
        if (g->category == 2) {
            EXPECT_THAT(g->shapes, IsEmpty());
        }
    }
    // A removed contact may stay in the table as an empty entry, so code that walks the active
    // pairs has to skip those.
    for (const ContactPair& p : resolver.getActivePairs()) EXPECT_TRUE(p.empty());
    resolver.resolve();
    EXPECT_THAT(recorder.ends, IsEmpty()); // a removed shape does not end its contacts
}

TEST_F(CollisionResolverTest, RemoveShapeIgnoresWhatItDoesNotOwn) {
    std::vector<std::string> log;
    setCollisionLogSink([&](const std::string& line) { log.push_back(line); });
    RectShape stranger;
    // Neither a shape the resolver was never given nor null may change anything; the two calls
    // together log a single line.
    resolver.removeShape(&stranger);
    resolver.removeShape(nullptr);
    // The sink holds a reference to the local log, so it has to be cleared before the test
    // returns.
    setCollisionLogSink({});
    EXPECT_THAT(log, SizeIs(1));
}

TEST_F(CollisionResolverTest, HandlerRegistrationKeepsTheFirstAndRemovalTakesBothModes) {
    ContactRecorder second;
    listen(2, 4);
    // Mode 1 is the begin handler and mode 7 the end handler. Both are refused here, as listen has
    // already registered the pair (2, 4); replacing a handler requires removeHandler first.
    resolver.addHandler(&second, &ContactRecorder::onBegin, 2, 4, 1);
    resolver.addHandler(&second, &ContactRecorder::onEnd, 2, 4, 7);
    RectShape* enemy = addRect(enemyBits, 0, 0);
    addRect(bulletBits, 0, 0);
    resolver.resolve();
    EXPECT_THAT(recorder.begins, SizeIs(1));
    EXPECT_THAT(second.begins, IsEmpty());

    // Names no mode and drops both. Moving the enemy away and back would otherwise add one end and
    // one begin.
    resolver.removeHandler(2, 4);
    enemy->setShapePosition(100, 0);
    resolver.resolve();
    enemy->setShapePosition(0, 0);
    resolver.resolve();
    EXPECT_THAT(recorder.begins, SizeIs(1));
    EXPECT_THAT(recorder.ends, IsEmpty());
}

TEST_F(CollisionResolverTest, EveryPairOfTypesHasAHandlerOfItsOwn) {
    // Types at and beyond 16 bits: (1, 0) and (0, 65536) once shared a key.
    resolver.addHandler(&recorder, &ContactRecorder::onBegin, 1, 0, 1);
    resolver.addHandler(&recorder, &ContactRecorder::onBegin, 40000, 70000, 1);
    // The bits only put the two shapes into different groups that meet; the types set in the loop
    // select the handler. They are read when a contact is reported, so they can change after
    // filing.
    RectShape* a = addRect(bulletBits, 0, 0);
    RectShape* b = addRect(enemyBits, 0, 0);
    const struct Case {
        int typeA, typeB;
        bool reported;
    } cases[] = {
        {0, 65536, false}, {40000, 70000, true}, {1, 0, true}, {65537, 0, false}, {-1, 70000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.typeA << ", " << c.typeB);
        a->collisionType = c.typeA;
        b->collisionType = c.typeB;
        recorder.clear();
        a->setShapePosition(1000, 0); // apart, then together: a fresh begin
        resolver.resolve();
        a->setShapePosition(0, 0);
        resolver.resolve();
        EXPECT_EQ(recorder.begins.size(), c.reported ? 1u : 0u);
    }
}

// The member pointer belongs to Scene while the target is a Tutorial, so addHandler has to accept
// a class that differs from the target's own and call the inherited method on it.
TEST_F(CollisionResolverTest, HandlerMayBeAMemberOfTheTargetsBaseClass) {
    struct Scene {
        void bulletVsEnemy(ShapeCollision*, ShapeCollision*) { ++hits; }
        int hits = 0;
    };
    struct Tutorial : Scene {};
    Tutorial tutorial;
    resolver.addHandler(&tutorial, &Scene::bulletVsEnemy, 2, 4, 1);
    addRect(enemyBits, 0, 0);
    addRect(bulletBits, 0, 0);
    resolver.resolve();
    EXPECT_EQ(tutorial.hits, 1);
}

TEST_F(CollisionResolverTest, MoreThanThreeHundredPairsAreAllReportedAndLogged) {
    std::vector<std::string> log;
    setCollisionLogSink([&](const std::string& line) { log.push_back(line); });
    listen(2, 4);
    // Enemies stand at x 0 to 2 and bullets at 0 to 4, so no two centres are more than 4 apart and
    // every bullet overlaps every enemy: 20 times 20 gives 400 pairs.
    for (int i = 0; i < 20; ++i) addRect(enemyBits, float(i % 3), 0);
    for (int i = 0; i < 20; ++i) addRect(bulletBits, float(i % 5), 0);
    resolver.resolve();
    EXPECT_THAT(recorder.begins, SizeIs(400));
    EXPECT_THAT(resolver.getActivePairs(), SizeIs(400));
    // The log line about the table is only a notice; the two counts above show that no contact is
    // dropped.
    EXPECT_THAT(log, testing::Contains(testing::HasSubstr("contact table")));

    resolver.resolve(); // one group pair: still touching, nothing new
    EXPECT_THAT(recorder.begins, SizeIs(400));
    // Group 1 holds the bullets, as the enemies were filed first. Moving all twenty away ends each
    // of the 400 contacts in one pass.
    for (ShapeCollision* s : resolver.getGroups()[1]->shapes) s->setShapePosition(1000, 0);
    resolver.resolve();
    EXPECT_THAT(recorder.ends, SizeIs(400));
    setCollisionLogSink({});
}

} // namespace
