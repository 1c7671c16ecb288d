/*
 * Produces a reproducible stream of random EditorDocument values for tests: one std::mt19937,
 * seeded in the constructor, drives every choice, so the same seed yields the same sequence of
 * documents. next() builds a node tree through nodes(), which calls object() and value() for
 * attributes and marks; text() and number() supply the leaf values. value() stops nesting past
 * depth 3, and nodes() makes at most one node per list past level 4, so trees stay small. All
 * methods draw from the shared engine, so the order of calls decides every document.
 */
#pragma once

#include "Document/EditorDocument.h"

#include <array>
#include <cmath>
#include <cstring>
#include <random>

// Seeded generator of documents that use every field state: absent, empty and present optional
// fields, all kinds of attribute values, texts that need escaping, unknown types.
class RandomDocument
{
public:
    // Every later choice is drawn from m_engine, so two generators built with the same seed return
    // identical documents call for call.
    explicit RandomDocument(std::uint32_t seed) : m_engine(seed) {}

    mossleaf::EditorDocument next()
    {
        // below(3) yields 0, 1 or 2 for the first argument; nodes(1) starts at level 1, so the
        // root list holds 0 to 3 nodes.
        mossleaf::EditorDocument document(below(3), nodes(1));
        // About one document in eight gets a type from text(), which may itself be empty; the rest
        // keep the type the constructor gave them.
        if (below(8) == 0)
            document.type = text();
        return document;
    }

private:
    // Uniform integer in [0, bound - 1], e.g. below(3) gives 0, 1 or 2; bound must be at least 1,
    // because the distribution needs its minimum no greater than its maximum.
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_engine); }

    QString text()
    {
        static const std::array<QString, 14> pieces = {QString(),
                                                       QStringLiteral("a"),
                                                       QStringLiteral("/"),
                                                       QStringLiteral("\""),
                                                       QStringLiteral("\\"),
                                                       QStringLiteral("\n\r\t"),
                                                       QString(QChar(1)),
                                                       QStringLiteral("한글 메모"),
                                                       QStringLiteral("😀"),
                                                       QStringLiteral("\u2028"),
                                                       QStringLiteral("\u007f"),
                                                       QStringLiteral("{\"k\":[1]}"),
                                                       QStringLiteral("e\u0301"),
                                                       QStringLiteral("paragraph")};
        QString result;
        // Joins 0 to 3 independently drawn pieces, so the result may be empty, and a count of 2
        // can pick the same piece twice.
        for (int count = below(4); count > 0; --count)
            result += pieces[below(int(pieces.size()))];
        return result;
    }

    double number()
    {
        static const std::array<double, 11> numbers = {
            0.0,  -0.0,       1.0,   -1.0, 0.5, 1e300, -2.5e-300, 9007199254740993.0,
            1e19, 123456.789, 5e-324};
        // One call in four tries a raw bit pattern built from two 32-bit engine outputs as high
        // and low halves; a NaN or infinity falls through to the fixed list and costs one more
        // draw.
        if (below(4) == 0) {
            std::uint64_t bits = (std::uint64_t(m_engine()) << 32) | m_engine();
            double value;
            // memcpy copies the bit pattern into the double, which is the defined way to
            // reinterpret integer bits as a floating-point value.
            std::memcpy(&value, &bits, sizeof value);
            if (std::isfinite(value))
                return value;
        }
        return numbers[below(int(numbers.size()))];
    }

    mossleaf::JSONValue value(int depth)
    {
        // Below depth 4 all six kinds are possible; from depth 4 only text, number, bool and the
        // default value. Trace: object(1) calls value(2), which may pick object(3), whose values
        // are value(4) and so are leaves.
        switch (below(depth > 3 ? 4 : 6)) {
        case 0:
            return mossleaf::JSONValue(text());
        case 1:
            return mossleaf::JSONValue(number());
        case 2:
            return mossleaf::JSONValue(below(2) == 0);
        case 3:
            return mossleaf::JSONValue();
        case 4:
            return mossleaf::JSONValue(object(depth + 1));
        default: {
            mossleaf::JSONArray array;
            for (int count = below(4); count > 0; --count)
                array.append(value(depth + 1));
            return mossleaf::JSONValue(array);
        }
        }
    }

    mossleaf::JSONObject object(int depth)
    {
        mossleaf::JSONObject object;
        // Each object holds 0 to 3 entries whose keys come from text(), so keys may be empty or
        // repeat.
        for (int count = below(4); count > 0; --count)
            object.insert(text(), value(depth + 1));
        return object;
    }

    // Absent one time in three, otherwise wraps the argument; the argument is built before the
    // draw, so it consumes engine output even when thrown away.
    template <typename T> std::optional<T> maybe(T present)
    {
        return below(3) == 0 ? std::nullopt : std::optional<T>(std::move(present));
    }

    QList<mossleaf::EditorNode> nodes(int level)
    {
        QList<mossleaf::EditorNode> result;
        // Lists hold 0 to 3 nodes, or 0 to 1 past level 4, so deep branches thin out; the type
        // list includes an empty string and a non-ASCII name.
        for (int count = below(level > 4 ? 2 : 4); count > 0; --count) {
            static const std::array<QString, 6> types = {
                QStringLiteral("paragraph"),   QStringLiteral("text"),
                QStringLiteral("heading"),     QStringLiteral("bulletList"),
                QStringLiteral("사용자 정의"), QString()};
            mossleaf::EditorNode node(types[below(int(types.size()))]);
            // Each optional part is set with probability one half, independently; content from
            // nodes() may be an empty list, so present-but-empty fields occur too.
            if (below(2) == 0)
                node.attrs = object(1);
            if (below(2) == 0)
                node.content = nodes(level + 1);
            if (below(2) == 0)
                node.text = text();
            if (below(2) == 0) {
                QList<mossleaf::EditorMark> marks;
                // Draws 0 to 2 marks; an empty list is still assigned, giving a present but empty
                // marks field.
                for (int markCount = below(3); markCount > 0; --markCount)
                    marks.append(mossleaf::EditorMark(text(), maybe(object(1))));
                node.marks = marks;
            }
            result.append(node);
        }
        return result;
    }

    // Shared by every method; its state is the only thing linking one generated document to the
    // next.
    std::mt19937 m_engine;
};
