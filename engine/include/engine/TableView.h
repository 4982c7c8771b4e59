// A table: a scroll view whose rows (cells) come from a data source, created only while
// visible and reused through a queue once scrolled out. Vertical tables fill top-down or
// bottom-up; horizontal ones left to right.
#pragma once

#include <sys/types.h> // ssize_t

#include <vector>

#include "engine/ScrollView.h"

namespace engine {

class TableView;

class TableViewCell : public Node {
public:
    static constexpr ssize_t INVALID_INDEX = -1;
    static TableViewCell* create();
    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    // Marks the cell as unused (it waits in the reuse queue).
    virtual void reset() { _idx = INVALID_INDEX; }

private:
    ssize_t _idx = INVALID_INDEX;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
    // A new cell, or one from TableView::dequeueCell() refilled for `idx`.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A cell tapped (touched and released without dragging).
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) {
        (void)table;
        (void)cell;
    }
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // Not owned: the data source and the delegate must outlive the table (or be unset).
    // Nothing is asked of the data source until reloadData().
    static TableView* create(TableViewDataSource* dataSource, const Size& size, Node* container = nullptr);
    ~TableView() override;
    bool initWithViewSize(const Size& size, Node* container = nullptr) override;
    NodeKind getKind() const override { return NodeKind::TableView; }

    void setDataSource(TableViewDataSource* dataSource) { _dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return _tableDelegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }

    // Recycles every cell, asks the data source again and shows the first rows.
    void reloadData();
    // A cell waiting for reuse (autoreleased), or null.
    TableViewCell* dequeueCell();
    // The shown cell of that row, or null.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // Asks the data source for that row again, if it is shown.
    void updateCellAtIndex(ssize_t idx);
    std::size_t getShownCellCount() const { return _cellsUsed.size(); }
    ssize_t getNumberOfCells() const {
        return static_cast<ssize_t>(_offsets.empty() ? 0 : _offsets.size() - 1);
    }

    Vec2 minContainerOffset() const override;
    Vec2 maxContainerOffset() const override;

    TableView() = default;

protected:
    void onScrolled() override;
    void onTapped(const Vec2& containerPoint) override;

private:
    bool isVertical() const { return _direction != Direction::HORIZONTAL; }
    // The cell's lower-left corner in the container.
    Vec2 cellOrigin(ssize_t idx) const;
    Size cellSize(ssize_t idx) const;
    void recycle(TableViewCell* cell);
    void showCell(ssize_t idx);
    void updateVisibleCells();

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableDelegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::BOTTOM_UP;
    std::vector<float> _offsets; // along the scrolling axis, one more than rows
    std::vector<Size> _sizes;
    std::vector<TableViewCell*> _cellsUsed;  // retained, children of the container
    std::vector<TableViewCell*> _cellsFreed; // retained, out of the tree
};

} // namespace engine
