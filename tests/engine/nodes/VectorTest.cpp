// The retaining vector that owners use for lists of nodes and listeners.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "engine/Node.h"
#include "engine/Vector.h"

using namespace engine;

TEST(Vector, HoldsAReferenceToEachEntryForAsLongAsItHoldsTheEntry) {
    engine::testing::EngineHarness h;
    Node* node = Node::create();
    node->retain();
    {
        Vector<Node*> list;
        list.pushBack(node);
        list.pushBack(node); // no duplicate test, as the listener lists expect
        list.pushBack(nullptr);
        EXPECT_EQ(list.size(), 2u);
        EXPECT_EQ(node->getReferenceCount(), 4u);
        Vector<Node*> copy = list;
        EXPECT_EQ(node->getReferenceCount(), 6u);
        list.eraseObject(node, true);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(node->getReferenceCount(), 4u);
    }
    EXPECT_EQ(node->getReferenceCount(), 2u); // ours and the autorelease pool's
    node->release();
}
