#pragma once
// The scene tree's base: a named node that owns its children, carries metadata and groups,
// and is processed once per frame. 3D nodes and interface controls derive from it.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"

namespace yt {

// The node families in use (Node::family), one number each across the engine.
inline constexpr std::uint8_t kControlFamily = 1;
inline constexpr std::uint8_t kCanvasLayerFamily = 2;
inline constexpr std::uint8_t kCollisionObjectFamily = 3;
inline constexpr std::uint8_t kCollisionShapeFamily = 4;

class Node {
 public:
  explicit Node(std::string name = {});
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  virtual const char* type_name() const { return "Node"; }
  // A number a family of node classes sets in its constructor, so that walks over large trees
  // tell its nodes apart without a dynamic_cast per child (0: not set).
  std::uint8_t family() const { return family_; }

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }

  // --- tree -------------------------------------------------------------------------------
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  size_t child_count() const { return children_.size(); }
  Node* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

  // Takes ownership and returns the raw pointer for convenience.
  Node* add_child(std::unique_ptr<Node> child);
  template <class T, class... A>
  T* add(A&&... args) {
    auto node = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = node.get();
    add_child(std::move(node));
    return raw;
  }
  // Detaches a direct child and hands it back; null when `child` is not a child of this node.
  std::unique_ptr<Node> remove_child(Node* child);
  void remove_all_children();
  void move_child(Node* child, size_t index);
  size_t index_in_parent() const;

  // Relative paths: "A/B", ".." and "../Sibling"; "" and "." name this node. Null if missing.
  Node* get_node(std::string_view path) const;
  template <class T>
  T* get_node_as(std::string_view path) const {
    return dynamic_cast<T*>(get_node(path));
  }
  // First descendant (depth first, in child order) with this name; null if none.
  Node* find_child(std::string_view name, bool recursive = true) const;
  bool is_ancestor_of(const Node* other) const;
  std::string path_from(const Node* ancestor) const;  // "A/B" relative to `ancestor`

  template <class Fn>
  void visit(Fn&& fn) {  // pre-order walk of this node and all descendants
    fn(*this);
    for (auto& c : children_) c->visit(fn);
  }

  // --- metadata and groups -----------------------------------------------------------------
  bool has_meta(const std::string& key) const { return meta_.count(key) != 0; }
  const Variant& meta(const std::string& key) const;  // null Variant when absent
  Variant get_meta(const std::string& key, Variant fallback) const;
  void set_meta(const std::string& key, Variant value) { meta_[key] = std::move(value); }
  void remove_meta(const std::string& key) { meta_.erase(key); }
  const VariantDict& metadata() const { return meta_; }

  void add_to_group(const std::string& group) { groups_.insert(group); }
  void remove_from_group(const std::string& group) { groups_.erase(group); }
  bool is_in_group(const std::string& group) const { return groups_.count(group) != 0; }
  const std::set<std::string>& groups() const { return groups_; }

  // --- frame --------------------------------------------------------------------------------
  virtual void process(double /*dt*/) {}
  // Calls process() on this node and then on its descendants, pre-order.
  void process_tree(double dt);

  // Marks the node for removal; flush_deletions() on an ancestor removes it at frame end.
  void queue_free() { queued_for_deletion_ = true; }
  bool is_queued_for_deletion() const { return queued_for_deletion_; }
  // Removes every descendant marked by queue_free (not the root itself).
  void flush_deletions();

  // Expires when this node is destroyed, so something that outlives a rebuilt room (an
  // animation, a wait) can tell that its node is gone without holding a dangling pointer.
  std::weak_ptr<const void> lifetime() const {
    if (!lifetime_) lifetime_ = std::make_shared<char>();
    return lifetime_;
  }

 protected:
  // Called after this node was attached to or detached from a parent.
  virtual void on_parent_changed() {}
  void set_family(std::uint8_t family) { family_ = family; }

 private:
  std::uint8_t family_ = 0;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  VariantDict meta_;
  std::set<std::string> groups_;
  bool queued_for_deletion_ = false;
  mutable std::shared_ptr<const void> lifetime_;  // made on first request
};

}  // namespace yt
