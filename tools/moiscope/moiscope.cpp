// Month calendar: filled by its own issue.
int main() { return 0; }
