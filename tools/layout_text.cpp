#include "tools/layout_text.h"

#include <istream>
#include <ostream>

#include "viewer/tree/drawing_metrics.h"

namespace {

// A whole number from 0 to limit, digits only.
bool ParseNumber(const std::string& text, int32_t limit, int32_t& value)
{
    if (text.empty() || text.size() > 10)
        return false;
    int64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    if (number > limit)
        return false;
    value = static_cast<int32_t>(number);
    return true;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

bool Fail(std::string& error, size_t lineNumber, const std::string& message)
{
    error = "line " + std::to_string(lineNumber) + ": " + message;
    return false;
}

} // namespace

bool ParseFolderLines(std::istream& in, std::vector<FolderLine>& lines, std::string& error)
{
    lines.clear();
    std::string text;
    size_t lineNumber = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        std::vector<std::string> fields = SplitTabs(text);
        if (fields.size() < 3 || fields.size() > 4)
            return Fail(error, lineNumber, "expected depth<TAB>nameWidth<TAB>name, optionally <TAB>c");
        FolderLine folder;
        if (!ParseNumber(fields[0], kMaxTextDepth, folder.depth))
            return Fail(error, lineNumber, "depth \"" + fields[0] + "\" is not a number from 0 to " +
                                               std::to_string(kMaxTextDepth));
        if (!ParseNumber(fields[1], kMaxNameWidth, folder.nameWidth))
            return Fail(error, lineNumber, "name width \"" + fields[1] + "\" is not a number from 0 to " +
                                               std::to_string(kMaxNameWidth));
        folder.name = fields[2];
        if (folder.name.empty())
            return Fail(error, lineNumber, "the name is empty");
        if (fields.size() == 4 && fields[3] != "c")
            return Fail(error, lineNumber, "the fourth field must be c (collapsed), not \"" + fields[3] + "\"");
        folder.collapsed = fields.size() == 4;

        if (lines.empty() && folder.depth != 0)
            return Fail(error, lineNumber, "the first line must be the root, at depth 0");
        if (!lines.empty() && folder.depth == 0)
            return Fail(error, lineNumber, "a second root (depth 0); the tree has one root");
        if (!lines.empty() && folder.depth > lines.back().depth + 1)
            return Fail(error, lineNumber, "depth " + std::to_string(folder.depth) + " after depth " +
                                               std::to_string(lines.back().depth) +
                                               " skips a level (children are one level deeper)");
        lines.push_back(folder);
    }
    if (lines.empty()) {
        error = "no input: the first line must be the root, at depth 0";
        return false;
    }
    return true;
}

TextTree::TextTree(const std::vector<FolderLine>& lines) : lines_(lines), subtreeEnd_(lines.size(), lines.size())
{
    std::vector<DirectoryNode*> nodes(lines.size());
    std::vector<std::vector<DirectoryNode*>> children(lines.size());
    // open[d]: the line of the latest folder at depth d, whose subtree is
    // still being read.
    std::vector<size_t> open;
    for (size_t i = 0; i < lines.size(); ++i) {
        const FolderLine& folder = lines[i];
        while (open.size() > static_cast<size_t>(folder.depth)) {
            subtreeEnd_[open.back()] = i;
            open.pop_back();
        }
        DirectoryNode* parent = open.empty() ? nullptr : nodes[open.back()];
        nodes[i] = new DirectoryNode(folder.name.c_str(), folder.depth, nullptr, parent);
        lineOf_[nodes[i]] = i;
        if (parent)
            children[open.back()].push_back(nodes[i]);
        open.push_back(i);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        nodes[i]->AttachChildren(children[i].data(), static_cast<int32_t>(children[i].size()));
        nodes[i]->collapsed = lines[i].collapsed || children[i].empty();
    }
    root_.reset(nodes[0]);
}

void TextTree::Layout(int32_t textHeight)
{
    DrawingMetrics metrics = MetricsForTextHeight(textHeight);
    LayoutParameters parameters = {metrics.sideMargin, metrics.boxRise, 40, [this](const DirectoryNode& node) {
                                       return lines_[lineOf_.at(&node)].nameWidth;
                                   }};
    LayoutNode(*root_, parameters);
    root_->offsetX = 0;
    root_->offsetZ = 0;
    root_->index = 0;
}

void TextTree::Write(std::ostream& out) const
{
    WriteSubtree(out, *root_);
}

void TextTree::WriteSubtree(std::ostream& out, const DirectoryNode& node) const
{
    out << node.depth << ' ' << node.offsetX << ' ' << node.offsetZ << ' ' << node.childrenWidth << ' '
        << node.depthExtent << ' ' << node.boxWidth << ' ' << node.labelRepeats << ' ' << node.labelPitch << ' '
        << node.index << ' ' << node.name << '\n';
    if (node.collapsed) {
        size_t line = lineOf_.at(&node);
        for (size_t below = line + 1; below < subtreeEnd_[line]; ++below)
            out << lines_[below].depth << " - - - - - - - - " << lines_[below].name << '\n';
        return;
    }
    for (int32_t i = 0; i < node.childCount; ++i)
        WriteSubtree(out, *node.children[i]);
}
