// A stand-in veska.so that loads but has no FILEOPENDLG entry.
extern "C" __attribute__((visibility("default"))) int SomethingElse()
{
    return 0;
}
