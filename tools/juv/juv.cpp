// Change drive and directory: filled by its own issue.
int main() { return 0; }
