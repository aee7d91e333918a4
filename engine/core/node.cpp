/*
 * Keeps a tree in which a parent owns its children and a child points back at its parent.
 * add_child and remove_child change both sides and then call on_parent_changed, so the hook sees
 * the finished state. Lookups follow these links; process_tree recurses down them to run nodes,
 * and flush_deletions to destroy those marked by queue_free.
 */
#include "engine/core/node.h"

#include <algorithm>

namespace yt {

Node::Node(std::string name) : name_(std::move(name)) {}
Node::~Node() = default;

Node* Node::add_child(std::unique_ptr<Node> child) {
  if (!child) return nullptr;
  // remove_child hands back a second unique_ptr to the same node; it is released, not destroyed,
  // because `child` already owns the node.
  if (child->parent_) {
    // A node has one owner; detach from the old one first.
    auto owned = child->parent_->remove_child(child.get());
    (void)owned.release();
  }
  Node* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  raw->on_parent_changed();
  return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Node> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  out->on_parent_changed();
  return out;
}

// Destroys the children and their subtrees without calling on_parent_changed.
void Node::remove_all_children() { children_.clear(); }

void Node::move_child(Node* child, size_t index) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
  if (it == children_.end()) return;
  std::unique_ptr<Node> owned = std::move(*it);
  children_.erase(it);
  // The index counts after removal: moving A to 2 in A, B, C leaves B, C and then gives B, C, A.
  // Larger values mean the end.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

size_t Node::index_in_parent() const {
  if (!parent_) return 0;
  const auto& sib = parent_->children_;
  for (size_t i = 0; i < sib.size(); ++i)
    if (sib[i].get() == this) return i;
  return 0;
}

Node* Node::get_node(std::string_view path) const {
  const Node* current = this;
  while (current && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "A//B" and "/A/B" both mean "A/B"; a leading slash does not
    // start at the root.
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      current = current->parent_;
      continue;
    }
    const Node* next = nullptr;
    for (const auto& c : current->children_) {
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    }
    current = next;
  }
  return const_cast<Node*>(current);
}

// Direct children are tried before any subtree, so a direct child X wins over an X inside an
// earlier sibling.
Node* Node::find_child(std::string_view name, bool recursive) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  if (recursive) {
    for (const auto& c : children_)
      if (Node* found = c->find_child(name, true)) return found;
  }
  return nullptr;
}

bool Node::is_ancestor_of(const Node* other) const {
  for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

// When `ancestor` is null or not above this node, the path starts with the root's name; for the
// node itself it is empty.
std::string Node::path_from(const Node* ancestor) const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n && n != ancestor; n = n->parent_) chain.push_back(n);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name_;
  }
  return out;
}

const Variant& Node::meta(const std::string& key) const {
  // Static, so the reference returned for an absent key stays valid after the call.
  static const Variant null;
  auto it = meta_.find(key);
  return it == meta_.end() ? null : it->second;
}

Variant Node::get_meta(const std::string& key, Variant fallback) const {
  auto it = meta_.find(key);
  return it == meta_.end() ? std::move(fallback) : it->second;
}

void Node::process_tree(double dt) {
  process(dt);
  // Children may be added during processing; index so a grown vector stays safe.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->process_tree(dt);
}

void Node::flush_deletions() {
  children_.erase(std::remove_if(children_.begin(), children_.end(),
                                 [](const auto& c) { return c->queued_for_deletion_; }),
                  children_.end());
  // A marked child took its whole subtree with it, so only the survivors are searched.
  for (auto& c : children_) c->flush_deletions();
}

}  // namespace yt
