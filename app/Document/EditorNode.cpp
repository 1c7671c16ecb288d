/*
 * Builds, destroys, flattens and compares node trees. The destructor, plainText and operator== all
 * walk the tree with worklists on the heap instead of recursion, so the depth they handle is
 * bounded by memory, not the call stack. The enum constructor converts its kind to the raw string
 * and delegates. textNode and paragraph build the shapes that EditorDocument::fromPlainText
 * produces and plainText reads back.
 */
#include "Document/EditorNode.h"

#include <utility>
#include <vector>

namespace mossleaf {

namespace {

// Depth-first with an explicit stack, so a deep tree cannot exhaust the call stack.
void appendPlainText(const EditorNode &root, QString &out)
{
    // A node whose children are being visited, and the index of the next child to enter.
    struct Frame
    {
        const EditorNode *node;
        qsizetype next;
    };
    std::vector<Frame> stack;
    // A node with text contributes that text and is never descended into, even if it also has
    // children. A node without text but with a non-empty children list is pushed; any other node
    // adds nothing.
    auto enter = [&](const EditorNode &node) {
        if (node.text)
            out += *node.text;
        else if (node.content && !node.content->isEmpty())
            stack.push_back({&node, 0});
    };
    enter(root);
    while (!stack.empty()) {
        Frame &frame = stack.back();
        const EditorNode &parent = *frame.node;
        const QList<EditorNode> &children = *parent.content;
        if (frame.next == children.size()) {
            stack.pop_back();
            continue;
        }
        // The separator goes before every child except the first, even a child that adds nothing.
        // Items "a" and "b" under a "bulletList" give "a\nb", while runs "a" and "b" in a
        // paragraph give "ab".
        if (frame.next > 0 && parent.type != u"paragraph")
            out += u'\n';
        // frame.next is advanced before enter, because enter may push onto the vector, reallocate
        // it and leave frame dangling.
        const EditorNode &child = children[frame.next++];
        enter(child);
    }
}

} // namespace

EditorNode::EditorNode(QString type, std::optional<JSONObject> attrs,
                       std::optional<QList<EditorNode>> content, std::optional<QString> text,
                       std::optional<QList<EditorMark>> marks)
    : type(std::move(type)), attrs(std::move(attrs)), content(std::move(content)),
      text(std::move(text)), marks(std::move(marks))
{
}

EditorNode::EditorNode(EditorNodeType type, std::optional<JSONObject> attrs,
                       std::optional<QList<EditorNode>> content, std::optional<QString> text,
                       std::optional<QList<EditorMark>> marks)
    : EditorNode(toString(type), std::move(attrs), std::move(content), std::move(text),
                 std::move(marks))
{
}

EditorNode::~EditorNode()
{
    // With no children, or an empty list, the default member destruction has nothing deep to tear
    // down.
    if (!content || content->isEmpty())
        return;
    // Children lists are moved onto a heap worklist before their owners die, so every node is
    // destroyed with an empty children list and no destructor recurses.
    std::vector<QList<EditorNode>> pending;
    pending.push_back(std::move(*content));
    while (!pending.empty()) {
        QList<EditorNode> nodes = std::move(pending.back());
        pending.pop_back();
        // A list still shared with a copy lives on there; dropping this reference is shallow.
        if (!nodes.isDetached())
            continue;
        // The list is detached at this point, so iterating it without const does not copy it.
        for (EditorNode &node : nodes) {
            if (node.content && !node.content->isEmpty())
                pending.push_back(std::move(*node.content));
        }
    }
}

EditorNode EditorNode::textNode(QString text, std::optional<QList<EditorMark>> marks)
{
    return EditorNode(QStringLiteral("text"), std::nullopt, std::nullopt, std::move(text),
                      std::move(marks));
}

// paragraph("") has a present, empty children list whose plain text is ""; paragraph("hi") has one
// text child "hi".
EditorNode EditorNode::paragraph(const QString &text)
{
    QList<EditorNode> children;
    if (!text.isEmpty())
        children.append(textNode(text));
    return EditorNode(EditorNodeType::paragraph, std::nullopt, std::move(children));
}

QString EditorNode::plainText() const
{
    QString out;
    appendPlainText(*this, out);
    return out;
}

bool EditorNode::operator==(const EditorNode &other) const
{
    // Pairs of nodes still to compare. The first mismatch returns false at once, and children are
    // pushed in order, so they are popped last child first.
    std::vector<std::pair<const EditorNode *, const EditorNode *>> pending{{this, &other}};
    while (!pending.empty()) {
        const auto [left, right] = pending.back();
        pending.pop_back();
        // Content presence is compared separately, because absent and empty children lists differ.
        if (left->type != right->type || left->attrs != right->attrs || left->text != right->text ||
            left->marks != right->marks ||
            left->content.has_value() != right->content.has_value()) {
            return false;
        }
        // The line above ensures both sides lack content here, so there is nothing further to
        // compare.
        if (!left->content)
            continue;
        const QList<EditorNode> &leftChildren = *left->content;
        const QList<EditorNode> &rightChildren = *right->content;
        // Equal sizes let the index walk both lists in step.
        if (leftChildren.size() != rightChildren.size())
            return false;
        for (qsizetype index = 0; index < leftChildren.size(); ++index)
            pending.emplace_back(&leftChildren[index], &rightChildren[index]);
    }
    return true;
}

} // namespace mossleaf
