/*
 * Tests a tree of named nodes through path lookup, depth-first search, a change of parent,
 * deferred deletion, processing order and metadata. The shared fixture builds the tree drawn below
 * anew for a test and keeps raw pointers to nodes that their parents own. Path cases go through
 * one parameterized test, which turns the node it found back into a path and compares the text.
 * Tests that move or free nodes therefore look through the root to see what is still attached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"

namespace yt {
namespace {

// Room
// ├── Table
// │   ├── Cup
// │   └── Papers
// │       └── Photo
// └── Anchors
//     └── Eye
class NodeTree : public ::testing::Test {
 protected:
  Node root{"Room"};
  Node* table = nullptr;
  Node* cup = nullptr;
  Node* papers = nullptr;
  Node* photo = nullptr;
  Node* anchors = nullptr;
  Node* eye = nullptr;
  void SetUp() override {
    table = root.add<Node>("Table");
    cup = table->add<Node>("Cup");
    papers = table->add<Node>("Papers");
    photo = papers->add<Node>("Photo");
    anchors = root.add<Node>("Anchors");
    eye = anchors->add<Node>("Eye");
  }
};

// An empty from path makes the root the start node, because looking up an empty path gives the
// node it is called on.
struct PathCase {
  const char* from;  // a path from the root to the start node
  const char* path;
  const char* expected;  // path from the root of the result, "<null>" when missing
};

class NodePaths : public NodeTree, public ::testing::WithParamInterface<PathCase> {};

TEST_P(NodePaths, Resolve) {
  const PathCase c = GetParam();
  Node* start = root.get_node(c.from);
  ASSERT_NE(start, nullptr) << c.from;
  Node* found = start->get_node(c.path);
  // Null is handled first because path_from is called through the pointer. The root gets a label
  // of its own: from Table/Cup, "../.." climbs to Table, then to the root, and the text is
  // "<root>".
  const std::string got = !found ? "<null>" : found == &root ? "<root>" : found->path_from(&root);
  EXPECT_EQ(got, c.expected) << "from " << c.from << " by " << c.path;
}

// From Table/Papers/Photo, three ".." steps pass Papers and Table and reach the root, and
// Anchors/Eye then leads down. "../Room" is null although Room is the root's own name, since the
// root has no parent to look in. "Eye" is null because a lookup does not search deeper levels.
INSTANTIATE_TEST_SUITE_P(
    Relative, NodePaths,
    ::testing::Values(PathCase{"", "Anchors/Eye", "Anchors/Eye"}, PathCase{"", "Table/Papers/Photo", "Table/Papers/Photo"},
                      PathCase{"Table", "Cup", "Table/Cup"}, PathCase{"Table/Cup", "..", "Table"},
                      PathCase{"Table/Cup", "../Papers/Photo", "Table/Papers/Photo"},
                      PathCase{"Table/Papers/Photo", "../../../Anchors/Eye", "Anchors/Eye"},
                      PathCase{"Table", "", "Table"}, PathCase{"Table", ".", "Table"},
                      PathCase{"Table", "./Cup/", "Table/Cup"}, PathCase{"Table/Cup", "../..", "<root>"},
                      // missing parts give null, never a neighbour with a similar name
                      PathCase{"", "Table/Chair", "<null>"}, PathCase{"", "Anchors/Eye/Deeper", "<null>"},
                      PathCase{"", "..", "<null>"}, PathCase{"", "../Room", "<null>"}, PathCase{"", "table", "<null>"},
                      PathCase{"", "Eye", "<null>"}));

TEST_F(NodeTree, FindChildSearchesDepthFirstInChildOrder) {
  // The new Photo lies two levels down and the old one three, so a breadth-first search would
  // return the wrong one here.
  auto* second_photo = anchors->add<Node>("Photo");
  EXPECT_EQ(root.find_child("Photo"), photo) << "Table comes before Anchors";
  EXPECT_EQ(anchors->find_child("Photo"), second_photo);
  EXPECT_EQ(root.find_child("Photo", false), nullptr) << "not a direct child";
  EXPECT_EQ(root.find_child("Nothing"), nullptr);
}

TEST_F(NodeTree, ReparentingMovesOwnership) {
  // The returned owner keeps Papers and its Photo alive while they are outside the tree, so the
  // raw pointers stay usable.
  auto owned = table->remove_child(papers);
  ASSERT_TRUE(owned);
  EXPECT_EQ(papers->parent(), nullptr);
  EXPECT_EQ(root.get_node("Table/Papers"), nullptr);
  anchors->add_child(std::move(owned));
  EXPECT_EQ(root.get_node("Anchors/Papers/Photo"), photo);
  EXPECT_EQ(table->remove_child(eye), nullptr) << "not a child of Table";
  // Adding a node that already has a parent moves it.
  Node* moved = root.add_child(anchors->remove_child(eye));
  EXPECT_EQ(moved->parent(), &root);
  EXPECT_TRUE(root.is_ancestor_of(photo));
  EXPECT_FALSE(table->is_ancestor_of(photo));
}

TEST_F(NodeTree, QueuedNodesGoAtFlushWithTheirChildren) {
  // Photo is not queued itself and goes because its parent does. After the flush papers, cup and
  // photo dangle, so the checks ask table and root instead.
  papers->queue_free();
  cup->queue_free();
  EXPECT_EQ(root.get_node("Table/Papers/Photo"), photo) << "still there until the frame ends";
  root.flush_deletions();
  EXPECT_EQ(table->child_count(), 0u);
  EXPECT_EQ(root.get_node("Table/Papers"), nullptr);
}

TEST_F(NodeTree, ProcessTreeVisitsPreOrderAndChildrenAddedDuringIt) {
  struct Probe : Node {
    std::vector<std::string>* log;
    bool grow;
    Probe(std::string n, std::vector<std::string>* l, bool g) : Node(std::move(n)), log(l), grow(g) {}
    void process(double) override {
      log->push_back(name());
      // The flag is cleared before the child is added, and the child gets false, so the tree grows
      // by one node.
      if (grow) {
        grow = false;
        add<Probe>(name() + "+", log, false);
      }
    }
  };
  std::vector<std::string> log;
  Probe top("A", &log, true);
  top.add<Probe>("B", &log, false);
  top.process_tree(0.016);
  // A is logged first and appends A+ behind B, and the same walk still reaches it.
  EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "A+"}));
}

TEST_F(NodeTree, MetadataAndGroups) {
  cup->set_meta("item_id", "cup");
  EXPECT_EQ(cup->meta("item_id").as_string(), "cup");
  EXPECT_TRUE(cup->meta("absent").is_null());
  EXPECT_EQ(cup->get_meta("absent", 3).as_int(), 3);
  cup->remove_meta("item_id");
  EXPECT_FALSE(cup->has_meta("item_id"));
  cup->add_to_group("pickable");
  EXPECT_TRUE(cup->is_in_group("pickable"));
  cup->remove_from_group("pickable");
  EXPECT_FALSE(cup->is_in_group("pickable"));
}

TEST_F(NodeTree, MoveChildClampsTheIndex) {
  // Table has two children, so 99 becomes the last index, 1.
  table->move_child(cup, 99);
  EXPECT_EQ(table->child(1), cup);
  EXPECT_EQ(cup->index_in_parent(), 1u);
  table->move_child(cup, 0);
  EXPECT_EQ(table->child(0), cup);
}

}  // namespace
}  // namespace yt
