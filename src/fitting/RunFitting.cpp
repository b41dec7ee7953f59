// SPDX-FileCopyrightText: The Huestrand developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fitting/RunFitting.h"
#include "parallel/ForEachPart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace huestrand {
namespace {

double dist2(Oklab x, Oklab y) {
    const double dL = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return dL * dL + da * da + db * db;
}

Oklab mid(Oklab x, Oklab y) {
    return {(x.L + y.L) / 2, (x.a + y.a) / 2, (x.b + y.b) / 2};
}

Oklab sub(Oklab x, Oklab y) {
    return {x.L - y.L, x.a - y.a, x.b - y.b};
}

double dot(Oklab x, Oklab y) {
    return x.L * y.L + x.a * y.a + x.b * y.b;
}

Oklab cross(Oklab x, Oklab y) {
    return {x.a * y.b - x.b * y.a, x.b * y.L - x.L * y.b, x.L * y.a - x.a * y.L};
}

struct Ball {
    Oklab c;
    double r2 = -1; // empty
};

bool inside(const Ball& ball, Oklab p) {
    return dist2(ball.c, p) <= ball.r2 * (1 + 1e-12) + 1e-24;
}

Ball ballOf(Oklab p, Oklab q) {
    const Oklab c = mid(p, q);
    return {c, dist2(c, p)};
}

// The ball with three points on its sphere and its centre in their plane. Nearly
// collinear points (a two-stop OKLab gradient is a straight line) take the ball of the
// farthest pair instead of an unstable circumcircle.
Ball ballOf(Oklab p, Oklab q, Oklab s) {
    const Oklab u = sub(q, p), v = sub(s, p);
    const Oklab n = cross(u, v);
    const double n2 = dot(n, n);
    const double uu = dot(u, u), vv = dot(v, v);
    if (n2 <= 1e-18 * uu * vv) {
        Ball best = ballOf(p, q);
        for (const Ball b : {ballOf(p, s), ballOf(q, s)})
            if (b.r2 > best.r2)
                best = b;
        return best;
    }
    const Oklab w = sub(Oklab{uu * v.L, uu * v.a, uu * v.b}, Oklab{vv * u.L, vv * u.a, vv * u.b});
    const Oklab off = cross(w, n);
    const Oklab c{p.L + off.L / (2 * n2), p.a + off.a / (2 * n2), p.b + off.b / (2 * n2)};
    return {c, dist2(c, p)};
}

// The circumsphere of four points; for nearly coplanar ones the smallest of the
// three-point balls that holds all four.
Ball ballOf(Oklab p, Oklab q, Oklab s, Oklab t) {
    const Oklab u = sub(q, p), v = sub(s, p), w = sub(t, p);
    const Oklab vw = cross(v, w);
    const double det = dot(u, vw);
    const double scale = std::sqrt(dot(u, u) * dot(v, v) * dot(w, w));
    if (std::fabs(det) <= 1e-9 * scale) {
        const std::array<Ball, 4> faces{ballOf(p, q, s), ballOf(p, q, t), ballOf(p, s, t),
                                        ballOf(q, s, t)};
        const std::array<Oklab, 4> others{t, s, q, p};
        Ball best;
        Ball largest = faces[0];
        for (std::size_t i = 0; i < 4; ++i) {
            if (inside(faces[i], others[i]) && (best.r2 < 0 || faces[i].r2 < best.r2))
                best = faces[i];
            if (faces[i].r2 > largest.r2)
                largest = faces[i];
        }
        return best.r2 >= 0 ? best : largest;
    }
    const double uu = dot(u, u) / 2, vv = dot(v, v) / 2, ww = dot(w, w) / 2;
    const Oklab wu = cross(w, u), uv = cross(u, v);
    const Oklab off{(uu * vw.L + vv * wu.L + ww * uv.L) / det,
                    (uu * vw.a + vv * wu.a + ww * uv.a) / det,
                    (uu * vw.b + vv * wu.b + ww * uv.b) / det};
    const Oklab c{p.L + off.L, p.a + off.a, p.b + off.b};
    return {c, dist2(c, p)};
}

Ball ballOnSphere(const Oklab* r, int nr) {
    switch (nr) {
    case 0:
        return {};
    case 1:
        return {r[0], 0};
    case 2:
        return ballOf(r[0], r[1]);
    case 3:
        return ballOf(r[0], r[1], r[2]);
    default:
        return ballOf(r[0], r[1], r[2], r[3]);
    }
}

// Welzl's smallest enclosing ball, for the few points of a core set.
Ball welzl(const std::vector<Oklab>& points, std::size_t n, std::array<Oklab, 4>& sphere, int ns) {
    if (n == 0 || ns == 4)
        return ballOnSphere(sphere.data(), ns);
    const Oklab p = points[n - 1];
    const Ball ball = welzl(points, n - 1, sphere, ns);
    if (inside(ball, p))
        return ball;
    sphere[std::size_t(ns)] = p;
    return welzl(points, n - 1, sphere, ns + 1);
}

constexpr qsizetype kLeafSize = 16;

struct Box {
    double lo[3] = {std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::infinity()};
    double hi[3] = {-std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity()};
};

double farthestInBox2(const Box& box, Oklab q) {
    const double v[3] = {q.L, q.a, q.b};
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        const double d = std::max(v[i] - box.lo[i], box.hi[i] - v[i]);
        sum += d * d;
    }
    return sum;
}

// The farthest target from a point within any range of the targets, in about
// logarithmic time for targets along a path: a tree of bounding boxes over blocks of
// neighbours, searched branch and bound.
class FarthestIndex {
public:
    FarthestIndex(const Oklab* targets, qsizetype count) : m_targets(targets), m_count(count) {
        const qsizetype leaves = (count + kLeafSize - 1) / kLeafSize;
        m_size = 1;
        while (m_size < leaves)
            m_size *= 2;
        if (count <= 2 * kLeafSize)
            return; // scanned directly
        m_boxes.resize(std::size_t(2 * m_size));
        for (qsizetype i = 0; i < count; ++i) {
            Box& box = m_boxes[std::size_t(m_size + i / kLeafSize)];
            const double v[3] = {targets[i].L, targets[i].a, targets[i].b};
            for (int k = 0; k < 3; ++k) {
                box.lo[k] = std::min(box.lo[k], v[k]);
                box.hi[k] = std::max(box.hi[k], v[k]);
            }
        }
        for (qsizetype node = m_size - 1; node >= 1; --node) {
            Box& box = m_boxes[std::size_t(node)];
            const Box& l = m_boxes[std::size_t(2 * node)];
            const Box& r = m_boxes[std::size_t(2 * node + 1)];
            for (int k = 0; k < 3; ++k) {
                box.lo[k] = std::min(l.lo[k], r.lo[k]);
                box.hi[k] = std::max(l.hi[k], r.hi[k]);
            }
        }
    }

    // The squared distance from q to the farthest target in [first, last) and its index
    // (the lowest on a tie). Once that distance is known to pass cutoff2 the search
    // stops and returns a value above cutoff2 that need not be the largest. Seeds are
    // targets likely to be far (the last enclosing ball's support): starting from them
    // prunes most of the tree at once.
    double farthest2(Oklab q, qsizetype first, qsizetype last, double cutoff2, qsizetype* index,
                     const std::vector<qsizetype>& seeds = {}) const {
        Search s{q, cutoff2, -1, first};
        for (const qsizetype i : seeds)
            if (i >= first && i < last)
                scan(s, i, i + 1);
        if (m_boxes.empty() || last - first <= 2 * kLeafSize) {
            scan(s, first, last);
        } else {
            // The partial leaves at the ends, then the tree nodes that tile the rest.
            qsizetype lf = first / kLeafSize, ll = last / kLeafSize;
            if (first % kLeafSize != 0) {
                ++lf;
                scan(s, first, lf * kLeafSize);
            }
            if (last % kLeafSize != 0)
                scan(s, ll * kLeafSize, last);
            struct Bound {
                double far2;
                qsizetype node;
            };
            Bound nodes[128]; // at most two a level
            std::size_t count = 0;
            for (qsizetype l = lf + m_size, r = ll + m_size; l < r; l /= 2, r /= 2) {
                if (l & 1) {
                    nodes[count++] = {farthestInBox2(m_boxes[std::size_t(l)], q), l};
                    ++l;
                }
                if (r & 1) {
                    --r;
                    nodes[count++] = {farthestInBox2(m_boxes[std::size_t(r)], q), r};
                }
            }
            std::sort(nodes, nodes + count,
                      [](const Bound& x, const Bound& y) { return x.far2 > y.far2; });
            for (std::size_t i = 0; i < count && s.best2 <= s.cutoff2; ++i)
                if (nodes[i].far2 >= s.best2)
                    visit(s, nodes[i].node);
        }
        if (index)
            *index = s.index;
        return s.best2;
    }

private:
    struct Search {
        Oklab q;
        double cutoff2;
        double best2;
        qsizetype index;
    };

    void scan(Search& s, qsizetype from, qsizetype to) const {
        for (qsizetype i = from; i < to; ++i) {
            const double d2 = dist2(m_targets[i], s.q);
            if (d2 > s.best2 || (d2 == s.best2 && i < s.index)) {
                s.best2 = d2;
                s.index = i;
            }
        }
    }

    // A node wholly inside the range.
    void visit(Search& s, qsizetype node) const {
        if (s.best2 > s.cutoff2)
            return;
        if (node >= m_size) {
            const qsizetype from = (node - m_size) * kLeafSize;
            scan(s, from, std::min(from + kLeafSize, m_count));
            return;
        }
        const double left = farthestInBox2(m_boxes[std::size_t(2 * node)], s.q);
        const double right = farthestInBox2(m_boxes[std::size_t(2 * node + 1)], s.q);
        const qsizetype first = left >= right ? 2 * node : 2 * node + 1;
        const qsizetype second = left >= right ? 2 * node + 1 : 2 * node;
        if (std::max(left, right) >= s.best2)
            visit(s, first);
        if (std::min(left, right) >= s.best2)
            visit(s, second);
    }

    const Oklab* m_targets;
    qsizetype m_count;
    qsizetype m_size = 1;
    std::vector<Box> m_boxes;
};

struct Pick {
    ColorValue color;
    double error = std::numeric_limits<double>::infinity();
};

int clampByte(int v) {
    return std::clamp(v, 0, 255);
}

// The local linear map between sRGB and OKLab round a centre c (rgb in sRGB),
// which refine uses to find the 8-bit colours near c.
class LocalMap {
public:
    LocalMap(Oklab c, Rgb rgb) : m_centre{rgb.r, rgb.g, rgb.b} {
        // d[ch][k]: sRGB channel ch per unit of OKLab axis k, as the linear-light step
        // (differenced, no powers) times the slope of the sRGB curve.
        constexpr double h = 1e-6;
        const Rgb lin = OklabToLinearRgb(c);
        const Rgb moved[3] = {OklabToLinearRgb({c.L + h, c.a, c.b}),
                              OklabToLinearRgb({c.L, c.a + h, c.b}),
                              OklabToLinearRgb({c.L, c.a, c.b + h})};
        const double linear[3] = {lin.r, lin.g, lin.b};
        for (int ch = 0; ch < 3; ++ch) {
            const double x = std::fabs(linear[ch]);
            const double slope =
                x <= 0.0031308 ? 12.92 : (std::fabs(m_centre[ch]) + 0.055) / (2.4 * x);
            for (int k = 0; k < 3; ++k) {
                const double v[3] = {moved[k].r, moved[k].g, moved[k].b};
                m_d[ch][k] = slope * (v[ch] - linear[ch]) / h;
            }
        }
        // Its inverse, OKLab per unit of sRGB, predicts where each colour lands.
        const auto& d = m_d;
        const double det = d[0][0] * (d[1][1] * d[2][2] - d[1][2] * d[2][1]) -
                           d[0][1] * (d[1][0] * d[2][2] - d[1][2] * d[2][0]) +
                           d[0][2] * (d[1][0] * d[2][1] - d[1][1] * d[2][0]);
        m_predict = std::fabs(det) > 1e-12;
        if (m_predict) {
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col) {
                    const int r0 = (col + 1) % 3, r1 = (col + 2) % 3;
                    const int c0 = (row + 1) % 3, c1 = (row + 2) % 3;
                    m_j[row][col] = (d[r0][c0] * d[r1][c1] - d[r0][c1] * d[r1][c0]) / det;
                }
        }
    }

    // The 8-bit box round the colours within sqrt(rho2) of the centre: round the
    // predicted ellipsoid, or without a prediction with room for the curvature.
    void box(double rho2, int lo[3], int hi[3]) const {
        for (int ch = 0; ch < 3; ++ch) {
            const double norm2 =
                m_d[ch][0] * m_d[ch][0] + m_d[ch][1] * m_d[ch][1] + m_d[ch][2] * m_d[ch][2];
            const double reach = std::min(m_predict ? std::sqrt((1.7 * rho2 + 1e-8) * norm2) * 255
                                                    : std::sqrt(rho2 * norm2) * 255 * 1.25 + 1,
                                          24.0);
            const double mid = std::clamp(m_centre[ch] * 255, -1.0, 256.0);
            lo[ch] = clampByte(int(std::floor(mid - reach)));
            hi[ch] = clampByte(int(std::ceil(mid + reach)));
        }
    }

    // The predicted offset is quadratic in blue: narrows [*from, *to] to the blues
    // whose prediction lies within the ball, with room for the curvature; false
    // when none does.
    bool blues(int r, int g, double rho2, int* from, int* to) const {
        if (!m_predict)
            return true;
        const double xr = r / 255.0 - m_centre[0], xg = g / 255.0 - m_centre[1];
        double qa = 0, qb = 0, qc = 0;
        for (int k = 0; k < 3; ++k) {
            const double fixed = m_j[k][0] * xr + m_j[k][1] * xg;
            qa += m_j[k][2] * m_j[k][2];
            qb += m_j[k][2] * fixed;
            qc += fixed * fixed;
        }
        const double reach2 = 1.7 * rho2 + 1e-8;
        const double disc = qb * qb - qa * (qc - reach2);
        if (!(disc >= 0) || !(qa > 0))
            return false;
        const double root = std::sqrt(disc);
        *from = std::max(*from, int(std::floor((m_centre[2] + (-qb - root) / qa) * 255)));
        *to = std::min(*to, int(std::ceil((m_centre[2] + (-qb + root) / qa) * 255)));
        return true;
    }

private:
    double m_centre[3];
    double m_d[3][3] = {};
    double m_j[3][3] = {};
    bool m_predict = false;
};

class Fitter {
public:
    Fitter(const Oklab* targets, qsizetype count)
        : m_targets(targets), m_count(count),
          m_index(std::make_shared<const FarthestIndex>(targets, count)) {}

    qsizetype count() const { return m_count; }

    double error(ColorValue color, qsizetype first, qsizetype last, double cutoff) const {
        if (last - first == 1)
            return std::sqrt(dist2(labOf(color), m_targets[first]));
        const double c2 = cutoff * cutoff;
        return std::sqrt(m_index->farthest2(labOf(color), first, last, c2, nullptr, m_coreIndex));
    }

    // OklabOf is three cube roots; the searches come back to the same few colours
    // again and again, so a small direct-mapped cache holds the recent ones.
    Oklab labOf(ColorValue color) const {
        const std::uint32_t bits = color.bits() & 0xFFFFFF;
        CacheEntry& e = m_cache[(bits * 2654435761u) >> (32 - m_cacheBits)];
        if (e.bits != bits) {
            e.bits = bits;
            e.lab = OklabOf(color);
        }
        return e.lab;
    }

    // The smallest enclosing ball of [first, last), grown from a core set: add the
    // target farthest from the core set's ball until the ball holds them all. A run of
    // a gradient needs only a handful of rounds.
    Ball enclosingBall(qsizetype first, qsizetype last) const {
        std::vector<Oklab>& core = m_core;
        core.assign({m_targets[first], m_targets[last - 1]});
        m_coreIndex.assign({first, last - 1});
        if (last - first <= 2)
            return ballOf(core.front(), core.back());
        std::array<Oklab, 4> sphere;
        Ball ball;
        for (int round = 0; round < 64; ++round) {
            ball = welzl(core, core.size(), sphere, 0);
            qsizetype far = first;
            const double d2 = m_index->farthest2(
                ball.c, first, last, std::numeric_limits<double>::infinity(), &far, m_coreIndex);
            if (d2 <= ball.r2 * (1 + 1e-9) + 1e-24) {
                ball.r2 = std::max(ball.r2, d2);
                return ball;
            }
            core.push_back(m_targets[far]);
            m_coreIndex.push_back(far);
            ball.r2 = d2; // a true enclosing radius if the rounds run out
        }
        return ball;
    }

    // The best 8-bit colour for [first, last): the corners of the sRGB cell round the
    // ball's centre, steps to a better lattice neighbour while there is one, then every
    // colour that could still do better. Stops as soon as the error is within goal
    // (pass a negative goal for the best).
    Pick bestColor(qsizetype first, qsizetype last, double goal) const {
        const Ball ball = enclosingBall(first, last);
        Pick best;
        if (goal >= 0 && std::sqrt(std::max(0.0, ball.r2)) > goal * (1 + 1e-12)) {
            best.error = std::sqrt(ball.r2); // no colour can do better than the radius
            return best;
        }
        const Rgb rgb = OklabToSrgb(ball.c);
        const int base[3] = {
            clampByte(int(std::floor(std::clamp(rgb.r, 0.0, 1.0) * 255))),
            clampByte(int(std::floor(std::clamp(rgb.g, 0.0, 1.0) * 255))),
            clampByte(int(std::floor(std::clamp(rgb.b, 0.0, 1.0) * 255))),
        };
        auto tryColor = [&](ColorValue c) {
            const double e = error(c, first, last, best.error);
            if (e < best.error) {
                best.error = e;
                best.color = c;
            }
        };
        const bool inGamut =
            rgb.r >= 0 && rgb.r <= 1 && rgb.g >= 0 && rgb.g <= 1 && rgb.b >= 0 && rgb.b <= 1;
        if (last - first == 1 && inGamut) {
            // One colour in gamut: the rounded one is close enough for refine to find
            // the nearest from there. Out of gamut the walk below gets nearer first.
            tryColor(NearestColorValue(rgb));
            if (best.error > goal)
                refine(first, last, ball, rgb, goal, &best);
            return best;
        }
        for (int corner = 0; corner < 8; ++corner) {
            const ColorValue c = RgbColor(clampByte(base[0] + (corner & 1)),
                                          clampByte(base[1] + ((corner >> 1) & 1)),
                                          clampByte(base[2] + ((corner >> 2) & 1)));
            tryColor(c);
            if (best.error <= goal)
                return best;
        }
        // Outside the gamut the best colour lies on its surface, which may be far from
        // the centre and beyond refine's reach round it: the walk goes all the way, and
        // on again from what refine finds.
        const auto walk = [&] {
            for (int step = 0; step < 3 * 256; ++step) {
                const ColorValue from = best.color;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dg = -1; dg <= 1; ++dg)
                        for (int db = -1; db <= 1; ++db) {
                            const int r = RedOf(from) + dr, g = GreenOf(from) + dg,
                                      b = BlueOf(from) + db;
                            if ((dr | dg | db) == 0 || r < 0 || g < 0 || b < 0 || r > 255 ||
                                g > 255 || b > 255)
                                continue;
                            tryColor(RgbColor(r, g, b));
                        }
                if (best.color == from || best.error <= goal)
                    break;
            }
        };
        walk();
        if (best.error > goal) {
            const ColorValue walked = best.color;
            refine(first, last, ball, rgb, goal, &best);
            if (best.color != walked && best.error > goal)
                walk();
        }
        return best;
    }

    // The walk can stop in a local minimum a few steps from the best colour. Every
    // colour q does at least max(dist²) >= r² + |q - centre|², so a better one (or, with
    // a goal, one within it) lies within a small ball round the centre: try the 8-bit
    // colours in it, found through the local linear map from sRGB to OKLab and then
    // measured exactly.
    void refine(qsizetype first, qsizetype last, const Ball& ball, Rgb rgb, double goal,
                Pick* best) const {
        const double r2 = std::max(0.0, ball.r2);
        const double bound = goal >= 0 ? goal : best->error;
        double rho2 = bound * bound - r2;
        if (!(rho2 > 0))
            return;
        const LocalMap map(ball.c, rgb);
        int lo[3], hi[3];
        map.box(rho2, lo, hi);
        for (int r = lo[0]; r <= hi[0]; ++r)
            for (int g = lo[1]; g <= hi[1]; ++g) {
                int bFrom = lo[2], bTo = hi[2];
                if (!map.blues(r, g, rho2, &bFrom, &bTo))
                    continue;
                for (int b = bFrom; b <= bTo; ++b) {
                    const ColorValue q = RgbColor(r, g, b);
                    if (q == best->color)
                        continue;
                    if (dist2(labOf(q), ball.c) >= rho2)
                        continue;
                    const double e = error(q, first, last, best->error);
                    if (e < best->error) {
                        best->error = e;
                        best->color = q;
                        if (e <= goal)
                            return;
                        if (goal < 0)
                            rho2 = e * e - r2;
                    }
                }
            }
    }

    bool fits(qsizetype first, qsizetype last, double limit, Pick* pick) const {
        const Pick p = bestColor(first, last, limit);
        if (p.error > limit)
            return false;
        if (pick)
            *pick = p;
        return true;
    }

    // The end of the longest run from first whose colour keeps every cluster within
    // limit, and a colour that does (none for a lone cluster): exponential then binary
    // search on the length; clusters that the colour found so far already covers are
    // taken without a search.
    qsizetype runEnd(qsizetype first, qsizetype last, double limit, Pick* witness) const {
        qsizetype good = 1, bad = last - first + 1;
        *witness = Pick();
        Pick pick;
        auto accept = [&](qsizetype length) {
            good = length;
            *witness = pick;
            const Oklab c = labOf(pick.color);
            const double l2 = limit * limit;
            while (first + good < last && good + 1 < bad && dist2(m_targets[first + good], c) <= l2)
                ++good;
        };
        while (first + good < last) {
            const qsizetype probe = std::min(2 * good, last - first);
            if (!fits(first, first + probe, limit, &pick)) {
                bad = probe;
                break;
            }
            accept(probe);
        }
        while (bad - good > 1) {
            const qsizetype mid = good + (bad - good) / 2;
            if (fits(first, first + mid, limit, &pick))
                accept(mid);
            else
                bad = mid;
        }
        return first + good;
    }

    struct Split {
        std::vector<qsizetype> ends;
        std::vector<Pick> witnesses;
    };

    // Greedy split at a threshold; gives up once it needs more than maxRuns runs.
    // No run crosses one of the starts (ascending).
    bool split(double limit, qsizetype maxRuns, Split* out,
               const std::vector<qsizetype>& starts = {}) const {
        out->ends.clear();
        out->witnesses.clear();
        auto nextStart = starts.begin();
        for (qsizetype first = 0; first < m_count;) {
            if (qsizetype(out->ends.size()) == maxRuns)
                return false;
            while (nextStart != starts.end() && *nextStart <= first)
                ++nextStart;
            const qsizetype last = nextStart == starts.end() ? m_count : *nextStart;
            Pick witness;
            first = runEnd(first, last, limit, &witness);
            out->ends.push_back(first);
            out->witnesses.push_back(witness);
        }
        return true;
    }

    // Each run in its best colour; a colour the split found stands in should the
    // search from the run's own centre end worse (far outside the gamut it can, and
    // the limit is a promise). The witness's own error is over the probe it was found
    // for, often shorter than the run, so it is measured again over the whole run.
    // Many runs are fitted on several threads, each by a copy of this fitter; each
    // run's colour depends on nothing but its clusters.
    std::vector<ColorRun> runsOf(const Split& split) const {
        const std::size_t count = split.ends.size();
        std::vector<ColorRun> runs(count);
        const auto work = [&](const Fitter& fitter, std::size_t part, std::size_t parts) {
            const std::size_t end = count * (part + 1) / parts;
            for (std::size_t i = count * part / parts; i < end; ++i)
                runs[i] = fitter.runOf(split, i);
        };
        const std::size_t parts = count < 4096 ? 1 : MostThreads();
        std::vector<Fitter> copies(parts - 1, *this);
        ForEachPart(parts, [&](std::size_t part) {
            work(part == 0 ? *this : copies[part - 1], part, parts);
        });
        return runs;
    }

    ColorRun runOf(const Split& split, std::size_t i) const {
        const qsizetype first = i == 0 ? 0 : split.ends[i - 1];
        const qsizetype end = split.ends[i];
        Pick p = bestColor(first, end, -1);
        if (i < split.witnesses.size() && std::isfinite(split.witnesses[i].error)) {
            const ColorValue witness = split.witnesses[i].color;
            const double e = error(witness, first, end, std::numeric_limits<double>::infinity());
            if (e < p.error) {
                p.color = witness;
                p.error = e;
            }
        }
        return {first, end - first, p.color, p.error};
    }

private:
    struct CacheEntry {
        std::uint32_t bits = 0xFFFFFFFF; // no colour
        Oklab lab;
    };

    const Oklab* m_targets;
    qsizetype m_count;
    // Shared by the copies that fit runs on other threads; the rest is each one's own.
    std::shared_ptr<const FarthestIndex> m_index;
    // The last enclosing ball's core set, reused; its targets seed the error searches.
    mutable std::vector<Oklab> m_core;
    mutable std::vector<qsizetype> m_coreIndex;
    // Small for a short run, so that one BestRunColor stays cheap.
    int m_cacheBits = m_count < 64 ? 8 : 12;
    mutable std::vector<CacheEntry> m_cache =
        std::vector<CacheEntry>(std::size_t(1) << m_cacheBits);
};

} // namespace

ColorValue BestRunColor(const Oklab* targets, qsizetype count, double* maxError) {
    if (count <= 0) {
        if (maxError)
            *maxError = 0;
        return colors::clBlack;
    }
    const Pick p = Fitter(targets, count).bestColor(0, count, -1);
    if (maxError)
        *maxError = p.error;
    return p.color;
}

std::vector<ColorRun> MergeRuns(const std::vector<Oklab>& targets, double maxDeltaE) {
    const Fitter fitter(targets.data(), qsizetype(targets.size()));
    Fitter::Split split;
    fitter.split(std::max(0.0, maxDeltaE), fitter.count(), &split);
    return fitter.runsOf(split);
}

// Both hold, beside the caller's targets, a box tree over blocks of 16 targets (about
// 6 bytes a target), a colour cache of 128 KiB, and the run ends of the best and the
// current split (24 bytes a run each).
std::vector<ColorRun> FitRuns(const std::vector<Oklab>& targets, qsizetype maxRuns,
                              const std::vector<qsizetype>& starts) {
    const qsizetype n = qsizetype(targets.size());
    if (n == 0)
        return {};
    const Fitter fitter(targets.data(), n);
    Fitter::Split best;
    if (maxRuns >= n) {
        for (qsizetype i = 1; i <= n; ++i)
            best.ends.push_back(i);
        return fitter.runsOf(best);
    }
    // The runs the starts make by themselves; without room for them, none is kept.
    std::vector<qsizetype> forced;
    for (const qsizetype start : starts)
        if (start > 0 && start < n && (forced.empty() || start > forced.back()))
            forced.push_back(start);
    if (qsizetype(forced.size()) >= maxRuns)
        forced.clear();
    best.ends = forced;
    best.ends.push_back(n);
    if (maxRuns <= 1)
        return fitter.runsOf(best);

    // The answer lies between the worst rounding error of single clusters (a run never
    // does better on any of its clusters) and the error of the fewest runs; a
    // geometric bisection on the threshold narrows it to 0.1 %.
    double hi = 0;
    for (qsizetype i = 0, first = 0; i < qsizetype(best.ends.size());
         first = best.ends[std::size_t(i++)])
        hi = std::max(hi, fitter.bestColor(first, best.ends[std::size_t(i)], -1).error);
    double lo = 0;
    const qsizetype stride = std::max<qsizetype>(1, n / 1024);
    for (qsizetype i = 0; i < n; i += stride)
        lo = std::max(lo, fitter.bestColor(i, i + 1, -1).error);
    Fitter::Split split;
    if (lo < hi && fitter.split(lo, maxRuns, &split, forced)) {
        best = split;
        hi = lo;
    }
    lo = std::max(lo, 1e-9);
    for (int round = 0; round < 60 && hi > lo * 1.001 && hi - lo > 1e-9; ++round) {
        const double limit = std::sqrt(lo * hi);
        if (fitter.split(limit, maxRuns, &split, forced)) {
            best = split;
            hi = limit;
        } else {
            lo = limit;
        }
    }
    return fitter.runsOf(best);
}

double LargestError(const std::vector<ColorRun>& runs) {
    double largest = 0;
    for (const ColorRun& r : runs)
        largest = std::max(largest, r.maxError);
    return largest;
}

} // namespace huestrand
