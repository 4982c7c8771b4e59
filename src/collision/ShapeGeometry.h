// Points, world edges and the segment predicates that every shape test is built from.
// Single-precision on purpose: gameplay depends on the exact float results of these tests.
#pragma once

struct _point {
    float x = 0;
    float y = 0;
};

// One polygon edge in world coordinates; a·x + b·y + c is zero on its line and changes sign across it.
struct ShapeLine {
    float a = 0; // y2 - y1
    float b = 0; // x1 - x2
    float c = 0; // y1·x2 - x1·y2
    float x1 = 0, y1 = 0;
    float x2 = 0, y2 = 0;

    static ShapeLine between(const _point& first, const _point& second) {
        return {second.y - first.y,
                first.x - second.x,
                first.y * second.x - first.x * second.y,
                first.x,
                first.y,
                second.x,
                second.y};
    }
    float valueAt(float x, float y) const { return a * x + b * y + c; }
};

// Segments cross when they share an endpoint exactly or strictly straddle each other's lines;
// an endpoint lying on the other segment (a T-junction) and collinear overlap do not count.
bool _line_vs_line(const ShapeLine* l1, const ShapeLine* l2);
bool LineVSLine(const _point& p1, const _point& p2, const _point& q1, const _point& q2);

// Quadrant number of a vector: 1 for x > 0 and y >= 0, 2 for x <= 0 and y > 0, 3 for x < 0 and
// y <= 0; 1 for x > 0 and y < 0, 4 for x = 0 and y < 0, 1 for the zero vector.
int _point_int_quarter(float x, float y);

// Whether the ray from (ox, oy) along (dx, dy) meets the segment p1-p2 ahead of its origin.
bool _ray_cast_with_line(const _point& p1, const _point& p2, float ox, float oy, float dx, float dy);
