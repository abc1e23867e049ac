// The directory tree of the current drive, as the tree window shows it: a line for each drive
// A: to G:, then the drive's root line with every directory below it, indented. The tree is
// read from the disk each time the window opens and given back when it closes. Lines are
// numbered from 1 in pre-order (a node, its whole subtree, then its next sibling).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int TREE_NODES = 1024;
constexpr int TREE_NAME_SIZE = 13;                           // 12 characters and the NUL
constexpr int TREE_POOL_SIZE = TREE_NODES * TREE_NAME_SIZE;  // 13,312 bytes
constexpr int TREE_PATH_SIZE = 81;                           // a path of 80 characters
constexpr int TREE_DEPTH_MAX = 48;   // a path of 80 characters holds fewer levels
constexpr int TREE_FIRST_DRIVE = 0;  // A:
constexpr int TREE_LAST_DRIVE = 6;   // G:

struct TreeNode {
    uint16_t next;     // the next sibling, 0 = none
    uint16_t child;    // the first child, 0 = none
    uint16_t parent;   // node 0 is the invisible root
    const char* name;  // in the name pool
};

// Both areas are taken when the tree is read and given back by free_disk_tree.
struct DirTree {
    TreeNode* nodes;  // TREE_NODES
    char* pool;       // TREE_POOL_SIZE
    int node_count;   // nodes made, the root included
    int pool_used;
    bool full;  // directories were left out: the node array is full
};
extern DirTree dir_tree;

// What the window shows of the tree, and the path stack of the node last looked up: the node
// at each depth (1 = top level) and its depth.
struct TreeView {
    int total;     // lines: every node but the root
    int selected;  // line numbers from 1
    int first_shown;
    int last_shown;
    int visible;  // lines the window holds
    uint16_t path_stack[TREE_DEPTH_MAX + 1];
    int path_depth;
    bool operator==(const TreeView&) const = default;
};
extern TreeView tree_view;

// At each start of the shell: no tree.
void reset_tree();

// Builds the tree of the current drive: the drive lines of the drives that pass the drive
// check, the root line of the current drive (the first selected line), and its directories
// with their names in lower case, each directory listed whole before its subdirectories are
// read. A directory reached through a link, on a pseudo file system, already seen (the same
// device and inode) or whose path would pass 80 characters is a node but is not read; once
// the node array is full nothing more is listed. "Reading disk tree..." shows meanwhile, in
// the background colour given. 1, or 0 after "Not enough memory!" (no tree then).
int read_disk_tree(uint8_t background);
void free_disk_tree();
bool tree_loaded();

// The node of a line (0 when there is none), with the path stack filled for it.
int tree_line_to_node(int line);
// The line of a node, by trying lines from the first until it is found; 0 when none.
int tree_node_to_line(int node);

// The selected node's full path, the names on its path stack joined: "C:\work\src", or a
// drive line's name ("A:"). False when it does not fit out (it is then cut).
bool tree_node_path(int node, char* out, size_t size);
// Whether the node is a line of the top level (a drive, or the drive's root).
bool tree_top_level(int node);

// The cursor keys of the window on the selection: Up, Down, Left, Right, Home, End, PgUp and
// PgDn; the first shown line follows the selection. False for any other key.
bool tree_move(int16_t key);
// The selected line kept on the page.
void tree_show_selected();
