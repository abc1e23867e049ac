/*
 * Reads the current drive's directories into an array of nodes linked by index, and turns lines
 * into nodes, paths and cursor moves. Index 0 is the invisible root and also means "none", which
 * works because the root is never a child or sibling. Line numbers are not stored: each lookup
 * walks the tree in pre-order from the top. Lookups that find a node also refill tree_view's path
 * stack, so the stack belongs to the last node looked up, not necessarily the selected one.
 */
#include "filemgr/tree.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "dos/dos.h"
#include "dos/drives.h"
#include "filemgr/paths.h"
#include "ui/keys.h"
#include "ui/message_box.h"

DirTree dir_tree;
TreeView tree_view;

namespace {

constexpr int PATTERN_SIZE = TREE_PATH_SIZE + 8;  // a path and "\*.*"

// The directories read so far, by where they lead, so that each is read once.
struct Seen {
    // Both numbers are compared, since an inode number is unique only within its device.
    uint64_t device[TREE_NODES];
    uint64_t inode[TREE_NODES];
    int count;
};
Seen seen;

bool seen_before(const DosWalkInfo& info) {
    for (int i = 0; i < seen.count; ++i)
        if (seen.device[i] == info.device && seen.inode[i] == info.inode) return true;
    return false;
}

void note_seen(const DosWalkInfo& info) {
    if (seen.count >= TREE_NODES) return;
    seen.device[seen.count] = info.device;
    seen.inode[seen.count] = info.inode;
    ++seen.count;
}

// A new node with its name in the pool; 0 when the array is full.
int make_node(int parent, const char* name) {
    DirTree& t = dir_tree;
    const int length = static_cast<int>(std::strlen(name));
    // Names hold at most 12 characters, so 1024 of them fit the pool and the node array runs out
    // first.
    if (t.node_count >= TREE_NODES || t.pool_used + length + 1 > TREE_POOL_SIZE) {
        t.full = true;
        return 0;
    }
    const int n = t.node_count++;
    char* text = t.pool + t.pool_used;
    std::memcpy(text, name, static_cast<size_t>(length) + 1);
    t.pool_used += length + 1;
    t.nodes[n] = TreeNode{0, 0, static_cast<uint16_t>(parent), text};
    return n;
}

// A new node after the child previous of parent (0: its first child); 0 when none was made.
int append_child(int parent, int previous, const char* name) {
    const int n = make_node(parent, name);
    if (n == 0) return 0;
    // Links are changed only once the node exists, so a failure leaves the sibling chain whole.
    // previous must be the last child, or the siblings after it are lost.
    TreeNode* nodes = dir_tree.nodes;
    (previous == 0 ? nodes[parent].child : nodes[previous].next) = static_cast<uint16_t>(n);
    return n;
}

void lower_name(const char* name, char* out) {
    int i = 0;
    for (; i < TREE_NAME_SIZE - 1 && name[i] != '\0'; ++i) {
        const char c = name[i];
        out[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    out[i] = '\0';
}

// Whether a directory of the path is read: not through a link, not on a pseudo file system,
// not seen before.
bool worth_reading(const char* path) {
    DosWalkInfo info;
    // The result is tested first because info counts only after DOS_OK.
    if (dos_walk_info(path, info) != DOS_OK || info.link || info.pseudo || seen_before(info))
        return false;
    // Noted before it is read, so a directory below that leads back here is not entered again.
    note_seen(info);
    return true;
}

// The directory of node at path: its subdirectories listed whole, then each read in turn.
void read_directory(int node, const char* path) {
    char pattern[PATTERN_SIZE];
    concatenate(pattern, sizeof pattern, path, "");
    join_path(pattern, sizeof pattern, "*.*");
    DirTree& t = dir_tree;
    DosFind find{};
    int previous = 0;
    for (int r = dos_find_first(pattern, ATTR_DIRECTORY, find); r == DOS_OK && !t.full;
         r = dos_find_next(find)) {
        // A DOS search for directories returns ordinary files too. The dot test drops "." and
        // "..", which would list the directory and its parent as children.
        if ((find.attribute & ATTR_DIRECTORY) == 0 || find.name[0] == '.') continue;
        char name[TREE_NAME_SIZE];
        lower_name(find.name, name);
        const int made = append_child(node, previous, name);
        if (made != 0) previous = made;
    }
    const size_t length = std::strlen(path);
    // The search above has ended before any recursion, so searches never nest. Siblings also get
    // consecutive indices this way.
    for (int child = t.nodes[node].child; child != 0 && !t.full; child = t.nodes[child].next) {
        const char* name = t.nodes[child].name;
        const size_t separator = ends_with_separator(path) ? 0 : 1;
        // A path of 76 characters, a separator and a name of 4 make 81, one too many. Joined
        // anyway, the path would be cut and could name another directory.
        if (length + separator + std::strlen(name) > TREE_PATH_SIZE - 1) continue;
        char child_path[TREE_PATH_SIZE];
        concatenate(child_path, sizeof child_path, path, "");
        join_path(child_path, sizeof child_path, name);
        if (worth_reading(child_path)) read_directory(child, child_path);
    }
}

// The node after n in pre-order, 0 at the end.
int next_in_order(int n) {
    const TreeNode* nodes = dir_tree.nodes;
    if (nodes[n].child != 0) return nodes[n].child;
    // Climbs to the nearest ancestor with a sibling: after the last directory in C:\work comes the
    // sibling of work. Reaching the root means the end.
    while (n != 0 && nodes[n].next == 0)
        n = nodes[n].parent;
    return n == 0 ? 0 : nodes[n].next;
}

void fill_path_stack(int node) {
    TreeView& v = tree_view;
    int depth = 0;
    for (int n = node; n != 0 && depth < TREE_NODES; n = dir_tree.nodes[n].parent)
        ++depth;
    v.path_depth = std::min(depth, TREE_DEPTH_MAX);
    int d = depth;
    // Filled from the node upwards: for C:\work\src, src goes to slot 3, work to 2 and the root
    // line to 1. Levels deeper than TREE_DEPTH_MAX are skipped.
    for (int n = node; n != 0 && d > 0; n = dir_tree.nodes[n].parent, --d)
        if (d <= TREE_DEPTH_MAX) v.path_stack[d] = static_cast<uint16_t>(n);
}

int page_last() {
    const TreeView& v = tree_view;
    return std::min(v.first_shown + v.visible - 1, v.total);
}

void select_line(int line) {
    // A line out of range is ignored, so a failed lookup's 0 leaves the selection alone.
    if (line >= 1 && line <= tree_view.total) tree_view.selected = line;
}

}  // namespace

void reset_tree() {
    free_disk_tree();
    tree_view = TreeView{};
}

bool tree_loaded() {
    return dir_tree.nodes != nullptr && dir_tree.pool != nullptr;
}

void free_disk_tree() {
    // delete[] accepts null, so this also serves when only one area was obtained. Node names point
    // into the pool, so both go together.
    delete[] dir_tree.nodes;
    delete[] dir_tree.pool;
    dir_tree = DirTree{};
}

int read_disk_tree(uint8_t background) {
    free_disk_tree();
    DirTree& t = dir_tree;
    t.pool = new (std::nothrow) char[TREE_POOL_SIZE];
    t.nodes = new (std::nothrow) TreeNode[TREE_NODES];
    if (!tree_loaded()) {
        free_disk_tree();
        message_box("Not enough memory!");
        return 0;
    }
    std::memset(t.nodes, 0, sizeof(TreeNode) * TREE_NODES);
    // Must be the first node made, to get index 0.
    make_node(0, "root");
    int previous = 0;
    for (int drive = TREE_FIRST_DRIVE; drive <= TREE_LAST_DRIVE; ++drive) {
        if (drive_exists(drive) == 0) continue;
        const char name[3] = {static_cast<char>('A' + drive), ':', '\0'};
        previous = append_child(0, previous, name);
    }
    const char root[4] = {static_cast<char>('A' + dos_current_disk()), ':', '\\', '\0'};
    const int root_node = append_child(0, previous, root);
    TreeView& v = tree_view;
    v.total = t.node_count - 1;
    v.selected = v.total;
    v.first_shown = 1;

    box_state.box_colour = background;
    status_box("Reading disk tree...");
    seen.count = 0;
    DosWalkInfo info;
    // The root is noted too, so a directory leading back to it is not read again.
    if (dos_walk_info(root, info) == DOS_OK) note_seen(info);
    read_directory(root_node, root);
    reset_box_style();
    v.total = t.node_count - 1;
    return 1;
}

int tree_line_to_node(int line) {
    if (!tree_loaded() || line < 1) return 0;
    int n = dir_tree.nodes[0].child;
    for (int l = 1; n != 0 && l < line; ++l)
        n = next_in_order(n);
    if (n != 0) fill_path_stack(n);
    return n;
}

int tree_node_to_line(int node) {
    // Each try walks from the top again, so the cost grows with the square of the line number.
    for (int line = 1; line <= tree_view.total; ++line)
        if (tree_line_to_node(line) == node) return line;
    return 0;
}

bool tree_node_path(int node, char* out, size_t size) {
    if (size == 0) return false;
    out[0] = '\0';
    if (!tree_loaded() || node <= 0 || node >= dir_tree.node_count) return false;
    fill_path_stack(node);
    const TreeView& v = tree_view;
    char path[TREE_DEPTH_MAX * TREE_NAME_SIZE + 8];
    path[0] = '\0';
    for (int d = 1; d <= v.path_depth; ++d) {
        const char* name = dir_tree.nodes[v.path_stack[d]].name;
        // The first name is copied, because joining it to an empty path would put a backslash
        // before the drive.
        if (d == 1)
            concatenate(path, sizeof path, name, "");
        else
            join_path(path, sizeof path, name);
    }
    concatenate(out, size, path, "");
    // A depth equal to the maximum may be a clamped one, so it counts as not whole.
    return v.path_depth < TREE_DEPTH_MAX && std::strlen(path) < size;
}

bool tree_top_level(int node) {
    // The root's own parent is 0 as well, hence the test for node > 0.
    return tree_loaded() && node > 0 && node < dir_tree.node_count &&
           dir_tree.nodes[node].parent == 0;
}

void tree_show_selected() {
    TreeView& v = tree_view;
    if (v.visible < 1) v.visible = 1;
    if (v.selected < v.first_shown) v.first_shown = v.selected;
    if (v.selected > v.first_shown + v.visible - 1) v.first_shown = v.selected - v.visible + 1;
    if (v.first_shown < 1) v.first_shown = 1;
    v.last_shown = page_last();
}

bool tree_move(int16_t key) {
    TreeView& v = tree_view;
    const int node = tree_line_to_node(v.selected);
    switch (key) {
        case KEY_UP:
            select_line(v.selected - 1);
            break;
        case KEY_DOWN: {
            const int next = node != 0 ? dir_tree.nodes[node].next : 0;
            // Down skips the node's subtree when it has a next sibling, while Right takes the very
            // next line and so enters the subtree.
            select_line(next != 0 ? tree_node_to_line(next) : v.selected + 1);
            break;
        }
        case KEY_RIGHT:
            select_line(v.selected + 1);
            break;
        case KEY_LEFT:
            if (node != 0 && dir_tree.nodes[node].parent != 0)
                select_line(tree_node_to_line(dir_tree.nodes[node].parent));
            break;
        case KEY_HOME:
            select_line(1);
            break;
        case KEY_END:
            select_line(v.total);
            break;
        case KEY_PGUP:
            // The first press goes to the top of the page, the next turns it: from 21 with 10
            // visible lines to 11.
            if (v.selected != v.first_shown) {
                select_line(v.first_shown);
            } else {
                v.first_shown = std::max(1, v.first_shown - v.visible);
                select_line(v.first_shown);
            }
            break;
        case KEY_PGDN:
            // On the last line of the page, that line becomes the first of the next page and stays
            // selected.
            if (v.selected != page_last())
                select_line(page_last());
            else
                v.first_shown = v.selected;
            break;
        default:
            return false;
    }
    tree_show_selected();
    return true;
}
