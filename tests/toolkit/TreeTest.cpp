// The older drawn tree node and the older tree view.
#include "toolkit/TransparentTreeView.h"
#include "toolkit/TreeNode.h"

#include <gtest/gtest.h>

namespace {

TreeNodePtr makeNode(int id = 1)
{
    return std::make_shared<TreeNode>(id, false, QStringLiteral("t"), QStringLiteral("raw"), 3, 0, QStringLiteral("icon"),
                                      std::nullopt, std::nullopt);
}

TEST(TreeNodeTest, OpenAndCloseMarkDirtyOnlyWhenTheyChangeSomething)
{
    const TreeNodePtr node = makeNode();
    EXPECT_TRUE(node->dirty());
    EXPECT_EQ(node->depth(), 1);
    EXPECT_EQ(node->tag2(), 0);
    const struct { const char* step; bool open; bool isOpen; bool dirty; } steps[] = {
        { "close a closed node", false, false, false },
        { "open a closed node", true, true, true },
        { "open an open node", true, true, false },
        { "close an open node", false, false, true },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        node->setDirty(false);
        s.open ? node->open() : node->close();
        EXPECT_EQ(node->isOpen(), s.isOpen);
        EXPECT_EQ(node->dirty(), s.dirty);
    }
}

TEST(TreeNodeTest, ParentLinkCopiesTheTwentyConnectorFlags)
{
    const TreeNodePtr parent = makeNode(1);
    const TreeNodePtr child = makeNode(2);
    for (int depth : { 0, 7, 19 })
        parent->setVertLine(depth, true);
    child->setParentNode(parent);
    EXPECT_EQ(child->parentNode(), parent);
    EXPECT_EQ(child->vertLines(), parent->vertLines());
    EXPECT_EQ(std::count(child->vertLines().begin(), child->vertLines().end(), true), 3);
}

TEST(TreeNodeTest, ImageCacheIsOnlyWhatWasPutThere)
{
    const TreeNodePtr node = makeNode();
    EXPECT_TRUE(node->getImage(true).isNull());
    EXPECT_TRUE(node->highlight());
    EXPECT_TRUE(node->dirty());
    QImage image(2, 2, QImage::Format_RGB32);
    node->setImg(image);
    EXPECT_FALSE(node->getImage(false).isNull());
    EXPECT_FALSE(node->highlight());
    node->setIcon(QStringLiteral("other"));
    EXPECT_TRUE(node->img().isNull());
    EXPECT_EQ(node->iconName(), QStringLiteral("other"));
    EXPECT_EQ(node->getWidth(), 0);
    EXPECT_TRUE(node->getTitle().isNull());
}

TEST(TransparentTreeViewTest, RowsComeFromRootItems)
{
    TransparentTreeView empty({}, 10);
    EXPECT_TRUE(empty.layoutRows().isEmpty());
    EXPECT_EQ(empty.layout()->parentWidget(), &empty);

    auto a = TransparentTreeNode::init(true, 40, 0, QStringLiteral("a"), QStringLiteral("s"), true, QStringLiteral("p"));
    auto b = TransparentTreeNode::init(false, 50, 0, QStringLiteral("b"), QString(), false, QString());
    TransparentTreeView view({ a, b }, 10);
    ASSERT_EQ(view.layoutRows().size(), 2);
    const auto& first = view.layoutRows().first();
    EXPECT_EQ(first->id(), 0);
    EXPECT_EQ(first->parentId(), 40);
    EXPECT_EQ(first->Title(), QStringLiteral("a"));
    EXPECT_TRUE(first->HasChild());
    EXPECT_FALSE(first->isExpanded());
    EXPECT_EQ(view.layoutRows().at(1)->id(), 1);
}

TEST(TransparentTreeViewTest, RemoveSubNodesTakesChildrenAndTheirOpenSubtrees)
{
    auto row = [](int id, int parentId, bool expanded) {
        return TransparentTreeNode::init(expanded, id, parentId, QString(), QString(), expanded, QString());
    };
    // Node 7's children 8 (open, with child 9) and 10, then a row of another parent.
    const auto node = row(7, 0, true);
    TransparentTreeView view({}, 10);
    view.setLayoutRows({ row(8, 7, true), row(9, 8, false), nullptr, row(10, 7, false), row(11, 3, false) });
    EXPECT_EQ(view.removeSubNodes(node, 0), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(view.layoutRows().at(i)) << i;
    ASSERT_TRUE(view.layoutRows().at(4));
    EXPECT_EQ(view.layoutRows().at(4)->id(), 11);
    EXPECT_EQ(view.removeSubNodes(nullptr, 0), 0);
}

} // namespace
