// A vector of engine objects that retains what it holds, for owners that keep lists of nodes
// or listeners outside the tree.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

// Holds one retain for each stored entry, so an object listed twice is retained twice and released
// once per removal. `T` must be a pointer type whose target has retain() and release(). Adding
// refuses null, which lets copying and removal call through entries unchecked. Copies share the
// objects and add retains, while moves hand the existing retains over.
template <class T> class Vector {
public:
    Vector() = default;
    Vector(std::initializer_list<T> items) {
        for (T item : items) pushBack(item);
    }
    Vector(const Vector& other) : _data(other._data) {
        for (T item : _data) item->retain();
    }
    // No counts change; emptying the source keeps its destructor from releasing entries it gave
    // away.
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            // Retain before clearing: an object in both lists, held by nothing else, could
            // otherwise be destroyed before it is copied.
            for (T item : other._data) item->retain();
            clear();
            _data = other._data;
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }
    ~Vector() { clear(); }

    // Null is refused.
    void pushBack(T item) {
        if (!item) return;
        item->retain();
        _data.push_back(item);
    }
    void insert(std::size_t index, T item) {
        if (!item) return;
        item->retain();
        // An index past the end appends: with 3 entries, index 10 becomes 3.
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(std::min(index, _data.size())), item);
    }
    // Removes the first occurrence, or every one.
    void eraseObject(T item, bool removeAll = false) {
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it == item) {
                T removed = *it;
                // erase() returns the following entry, so the loop must not advance as well; in
                // [A, A, B] the second A would be skipped.
                it = _data.erase(it);
                removed->release();
                if (!removeAll) return;
            } else {
                ++it;
            }
        }
    }
    void erase(std::size_t index) {
        // Out of range is ignored here, whereas at() throws.
        if (index >= _data.size()) return;
        T removed = _data[index];
        _data.erase(_data.begin() + static_cast<std::ptrdiff_t>(index));
        removed->release();
    }
    void popBack() {
        if (_data.empty()) return;
        T removed = _data.back();
        _data.pop_back();
        removed->release();
    }
    void clear() {
        // The list is already empty while releases run, so a destructor that reaches back into it
        // cannot disturb this loop.
        std::vector<T> old;
        old.swap(_data);
        for (T item : old) item->release();
    }

    T at(std::size_t index) const { return _data.at(index); }
    // front() and back() need a non-empty list.
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    bool contains(T item) const { return std::find(_data.begin(), _data.end(), item) != _data.end(); }
    std::ptrdiff_t getIndex(T item) const {
        auto it = std::find(_data.begin(), _data.end(), item);
        return it == _data.end() ? -1 : it - _data.begin();
    }
    std::size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    void reserve(std::size_t n) { _data.reserve(n); }

    // Iterators are const so entries cannot be overwritten without the matching retain and
    // release.
    typename std::vector<T>::const_iterator begin() const { return _data.begin(); }
    typename std::vector<T>::const_iterator end() const { return _data.end(); }

private:
    std::vector<T> _data;
};

} // namespace engine
