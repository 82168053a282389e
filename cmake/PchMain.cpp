// The programs that make the shared precompiled headers; they run nothing.
int main()
{
    return 0;
}
