// korvarun: the console engine. Starts from a parameter file and runs its setup job.
int main() { return 0; }
