// Table views: row geometry from the data source, cells shown while visible and reused.
#include "engine/TableView.h"

#include <algorithm>

namespace engine {

// Lays out cells from a data source and keeps nodes only for those in view. reloadData reads the
// count and sizes, builds running offsets, sizes the container and sets the content offset. That
// leads through onScrolled to updateVisibleCells, which recycles cells that left the view and
// requests those that entered it. _cellsUsed and _cellsFreed each hold a reference to their cells.
// Nothing is shown before the first reloadData, because _offsets is empty until then.
TableViewCell* TableViewCell::create() {
    return createNode<TableViewCell>();
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& size, Node* container) {
    auto* table = new TableView();
    if (!table->initWithViewSize(size, container)) {
        delete table;
        return nullptr;
    }
    table->setDataSource(dataSource);
    table->autorelease();
    return table;
}

TableView::~TableView() {
    for (TableViewCell* cell : _cellsUsed) cell->release();
    for (TableViewCell* cell : _cellsFreed) cell->release();
}

bool TableView::initWithViewSize(const Size& size, Node* container) {
    if (!ScrollView::initWithViewSize(size, container)) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    // The delegate is stored twice: here for cell events, and in the base class for scroll events.
    _tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (order == _fillOrder) return;
    _fillOrder = order;
    // Before the first reload there is no layout to redo.
    if (!_offsets.empty()) reloadData();
}

Size TableView::cellSize(ssize_t idx) const {
    return _sizes[static_cast<std::size_t>(idx)];
}

Vec2 TableView::cellOrigin(ssize_t idx) const {
    const float along = _offsets[static_cast<std::size_t>(idx)];
    if (!isVertical()) return Vec2(along, 0.0f);
    if (_fillOrder == VerticalFillOrder::BOTTOM_UP) return Vec2(0.0f, along);
    // Heights of 10, 20 and 30 give offsets 0, 10, 30 and 60. Filled top-down, row 0 sits at 60 -
    // 0 - 10 = 50, the top, and row 2 at 60 - 30 - 30 = 0.
    return Vec2(0.0f, _offsets.back() - along - cellSize(idx).height);
}

Vec2 TableView::minContainerOffset() const {
    Vec2 low = ScrollView::minContainerOffset();
    // Rows shorter than the view start at its top when filled top-down.
    if (isVertical() && _fillOrder == VerticalFillOrder::TOP_DOWN && _container) {
        // The base class caps this at 0, but here it may be positive: rows 60 high in a view of
        // 100 give 40, which lifts them to the top edge.
        low.y = _viewSize.height - _container->getContentSize().height * _container->getScaleY();
    }
    return low;
}

Vec2 TableView::maxContainerOffset() const {
    Vec2 high = ScrollView::maxContainerOffset();
    if (isVertical() && _fillOrder == VerticalFillOrder::TOP_DOWN)
        high.y = std::max(high.y, minContainerOffset().y);
    return high;
}

void TableView::recycle(TableViewCell* cell) {
    // The delegate is told first, while the cell still has its parent and index.
    if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cell);
    _cellsFreed.push_back(cell); // takes the reference _cellsUsed held
    cell->removeFromParentAndCleanup(true);
    cell->reset();
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.front();
    _cellsFreed.erase(_cellsFreed.begin());
    // The queue's reference passes to the autorelease pool, which keeps the cell alive until
    // showCell retains it.
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(ssize_t idx) const {
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

void TableView::showCell(ssize_t idx) {
    if (!_dataSource) return;
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (!cell) return;
    if (std::find(_cellsUsed.begin(), _cellsUsed.end(), cell) != _cellsUsed.end()) return; // already shown
    // This becomes the reference held by _cellsUsed. It comes before the queue's release below,
    // which might otherwise be the last one.
    cell->retain();
    // A cell handed back from the queue without dequeueCell leaves the queue now.
    auto queued = std::find(_cellsFreed.begin(), _cellsFreed.end(), cell);
    if (queued != _cellsFreed.end()) {
        (*queued)->release();
        _cellsFreed.erase(queued);
    }
    cell->setIdx(idx);
    cell->setIgnoreAnchorPointForPosition(false);
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setContentSize(cellSize(idx));
    cell->setPosition(cellOrigin(idx));
    if (cell->getParent() != _container) {
        cell->removeFromParentAndCleanup(false);
        _container->addChild(cell);
    }
    _cellsUsed.push_back(cell);
}

void TableView::updateVisibleCells() {
    const ssize_t count = getNumberOfCells();
    // The container-space range under the view.
    const Vec2 offset = getContentOffset();
    const float scale = isVertical() ? _container->getScaleY() : _container->getScaleX();
    const float viewLength = isVertical() ? _viewSize.height : _viewSize.width;
    // An offset of -120 at scale 2 with a view length of 200 gives the range 60 to 160. A scale of
    // 0 is replaced by 1 to avoid dividing by zero.
    const float low = (isVertical() ? -offset.y : -offset.x) / (scale != 0.0f ? scale : 1.0f);
    const float high = low + viewLength / (scale != 0.0f ? scale : 1.0f);
    auto visible = [&](ssize_t idx) {
        const Vec2 origin = cellOrigin(idx);
        const Size size = cellSize(idx);
        const float start = isVertical() ? origin.y : origin.x;
        const float length = isVertical() ? size.height : size.width;
        // A cell that merely touches an edge of the range does not count as visible.
        return start < high && start + length > low;
    };
    // Out of sight (or gone from the data): back to the queue.
    for (std::size_t i = 0; i < _cellsUsed.size();) {
        TableViewCell* cell = _cellsUsed[i];
        if (cell->getIdx() < 0 || cell->getIdx() >= count || !visible(cell->getIdx())) {
            // After the erase the next cell has moved to index i, so i advances only when a cell
            // stays.
            _cellsUsed.erase(_cellsUsed.begin() + static_cast<std::ptrdiff_t>(i));
            recycle(cell);
        } else {
            ++i;
        }
    }
    // Recycling ran first, so cells that just left the view can be dequeued for the ones coming
    // in.
    for (ssize_t idx = 0; idx < count; ++idx)
        if (visible(idx) && !cellAtIndex(idx)) showCell(idx);
}

void TableView::reloadData() {
    for (TableViewCell* cell : _cellsUsed) recycle(cell);
    // The references went to the queue in recycle, so nothing is released here.
    _cellsUsed.clear();
    _offsets.clear();
    _sizes.clear();
    const ssize_t count = _dataSource ? std::max<ssize_t>(_dataSource->numberOfCellsInTableView(this), 0) : 0;
    float along = 0.0f;
    float across = 0.0f;
    // _offsets has one entry more than _sizes. The last is the total length, and even a table
    // without cells counts as loaded.
    _offsets.push_back(0.0f);
    for (ssize_t i = 0; i < count; ++i) {
        Size size = _dataSource->tableCellSizeForIndex(this, i);
        size = Size(std::max(size.width, 0.0f), std::max(size.height, 0.0f));
        _sizes.push_back(size);
        along += isVertical() ? size.height : size.width;
        across = std::max(across, isVertical() ? size.width : size.height);
        _offsets.push_back(along);
    }
    if (isVertical()) {
        _container->setContentSize(Size(std::max(across, _viewSize.width), along));
    } else {
        _container->setContentSize(Size(along, std::max(across, _viewSize.height)));
    }
    // The first rows in view: the top for a top-down table, the start otherwise.
    if (isVertical() && _fillOrder == VerticalFillOrder::TOP_DOWN) {
        // Besides placing the table, this call shows the cells, since setContentOffset reports a
        // scroll even when the position stays the same.
        setContentOffset(Vec2(0.0f, minContainerOffset().y));
    } else {
        setContentOffset(Vec2::ZERO);
    }
}

void TableView::updateCellAtIndex(ssize_t idx) {
    TableViewCell* cell = cellAtIndex(idx);
    if (!cell) return;
    // The old cell goes back to the queue before a new one is requested, so the data source may
    // reuse it. The stored size is kept; a row that changes size needs reloadData.
    _cellsUsed.erase(std::find(_cellsUsed.begin(), _cellsUsed.end(), cell));
    recycle(cell);
    showCell(idx);
}

void TableView::onScrolled() {
    // Cells are brought up to date before the delegate hears of the scroll, so it finds the
    // current ones.
    if (_container && !_offsets.empty()) updateVisibleCells();
    ScrollView::onScrolled();
}

void TableView::onTapped(const Vec2& containerPoint) {
    for (TableViewCell* cell : _cellsUsed) {
        const Rect box(cell->getPosition(), cell->getContentSize());
        if (box.containsPoint(containerPoint)) {
            if (_tableDelegate) _tableDelegate->tableCellTouched(this, cell);
            // Returning at once also ends the loop before a change the delegate made to _cellsUsed
            // could disturb it.
            return;
        }
    }
}

} // namespace engine
