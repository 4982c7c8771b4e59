// Table views: rows from the data source filled top-down, only the visible ones created and
// then reused, dragging to scroll within bounds, taps reaching the delegate, and drawing
// clipped to the view.
#include "RenderFixture.h"

#include <map>

#include "engine/LayerColor.h"
#include "engine/TableView.h"

namespace render_test {
namespace {

using engine::LayerColor;
using engine::Scene;
using engine::TableView;
using engine::TableViewCell;

// Rows of 40 points; each cell is a green bar with its row in the tag of the bar.
class Rows : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    explicit Rows(ssize_t count) : count(count) {}
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(60, 40); }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
        } else {
            cell = TableViewCell::create();
            engine::LayerColor* bar = LayerColor::create(kGreen, 260, 36); // wider than the view
            bar->setTag(1);
            cell->addChild(bar);
            ++created;
        }
        cell->getChildByTag(1)->setUserData(reinterpret_cast<void*>(idx));
        asked.push_back(idx);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void scrollViewDidScroll(engine::ScrollView*) override { ++scrolled; }

    ssize_t count;
    int created = 0;
    int reused = 0;
    int scrolled = 0;
    std::vector<ssize_t> asked;
    std::vector<ssize_t> touched;
};

class TableViewTest : public RenderFixture {
protected:
    // A 150-point high view at (20, 40): rows of 40, so four at most are in view.
    TableView* makeTable(Rows& rows) {
        Scene* scene = Scene::create();
        TableView* table = TableView::create(&rows, Size(200, 150));
        table->setDirection(engine::ScrollView::Direction::VERTICAL);
        table->setPosition(20, 40);
        table->setDelegate(&rows);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        scene->addChild(table);
        table->reloadData();
        harness.runScene(scene);
        return table;
    }
    static std::vector<ssize_t> shown(TableView* table) {
        std::vector<ssize_t> rows;
        for (ssize_t i = 0; i < table->getNumberOfCells(); ++i)
            if (table->cellAtIndex(i)) rows.push_back(i);
        return rows;
    }
    void drag(Vec2 from, Vec2 to) {
        harness.touchBegan(from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i)
            harness.touchMoved(from + (to - from) * (static_cast<float>(i) / steps));
        harness.touchEnded(to);
    }
};

TEST_F(TableViewTest, FillsTopDownWithOnlyTheVisibleRows) {
    Rows rows(10);
    TableView* table = makeTable(rows);
    EXPECT_EQ(shown(table), (std::vector<ssize_t>{0, 1, 2, 3}));
    EXPECT_EQ(table->getShownCellCount(), 4u);
    // Row 0 sits at the top of the view, row 1 under it.
    const float top = 40 + 150;
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2(0, 40)).y, top);
    EXPECT_FLOAT_EQ(table->cellAtIndex(1)->convertToWorldSpace(Vec2(0, 40)).y, top - 40);
}

TEST_F(TableViewTest, FewerRowsThanTheViewStillStartAtTheTop) {
    Rows rows(2);
    TableView* table = makeTable(rows);
    EXPECT_EQ(shown(table), (std::vector<ssize_t>{0, 1}));
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->convertToWorldSpace(Vec2(0, 40)).y, 40 + 150);
    // Nothing to scroll.
    const Vec2 before = table->getContentOffset();
    drag({100, 100}, {100, 160});
    EXPECT_EQ(table->getContentOffset(), before);
}

TEST_F(TableViewTest, DraggingScrollsAndReusesCells) {
    Rows rows(10);
    TableView* table = makeTable(rows);
    const int createdAtStart = rows.created;
    // Up by 85: rows 2 to 5 come into view.
    drag({100, 60}, {100, 145});
    EXPECT_TRUE(table->cellAtIndex(2) && table->cellAtIndex(5));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_GT(rows.scrolled, 0);
    EXPECT_GT(rows.reused, 0);
    // Far past the end: held at the last row.
    drag({100, 50}, {100, 185});
    drag({100, 50}, {100, 185});
    drag({100, 50}, {100, 185});
    EXPECT_NE(table->cellAtIndex(9), nullptr);
    EXPECT_FLOAT_EQ(table->cellAtIndex(9)->convertToWorldSpace(Vec2::ZERO).y, 40);
    // Never more cells made than fit in view plus one in transit.
    EXPECT_LE(rows.created, createdAtStart + 1);
    // And back to the top.
    for (int i = 0; i < 4; ++i) drag({100, 185}, {100, 45});
    EXPECT_EQ(shown(table), (std::vector<ssize_t>{0, 1, 2, 3}));
}

TEST_F(TableViewTest, ATapReachesTheDelegateWithItsRow) {
    Rows rows(10);
    makeTable(rows);
    harness.tap({60, 40 + 150 - 60}); // in row 1
    EXPECT_EQ(rows.touched, (std::vector<ssize_t>{1}));
    drag({60, 60}, {60, 120}); // a drag is no tap
    EXPECT_EQ(rows.touched.size(), 1u);
    harness.tap({300, 100}); // outside the view
    EXPECT_EQ(rows.touched.size(), 1u);
}

TEST_F(TableViewTest, ReloadAsksAgainAndAnEmptyTableShowsNothing) {
    Rows rows(10);
    TableView* table = makeTable(rows);
    rows.count = 0;
    table->reloadData();
    EXPECT_EQ(table->getShownCellCount(), 0u);
    rows.count = 3;
    rows.asked.clear();
    table->reloadData();
    EXPECT_EQ(rows.asked, (std::vector<ssize_t>{0, 1, 2}));
}

TEST_F(TableViewTest, RowsAreDrawnOnlyInsideTheView) {
    Rows rows(10);
    makeTable(rows);
    const Image frame = frameOf();
    EXPECT_TRUE(colorNear(at(frame, {100, 170}), kGreen)); // row 0
    EXPECT_TRUE(colorNear(at(frame, {100, 50}), kGreen));  // row 3, partly in view
    EXPECT_TRUE(colorNear(at(frame, {100, 30}), kBlack));  // row 3's lower part, below the view
    EXPECT_TRUE(colorNear(at(frame, {215, 170}), kGreen));
    EXPECT_TRUE(colorNear(at(frame, {225, 170}), kBlack)); // the bar goes on, the view ends at 220
}

} // namespace
} // namespace render_test
