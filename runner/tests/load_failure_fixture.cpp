// A library of the load failure tests: exports FIXTURE_NAME, which calls
// FIXTURE_BELOW of the library below it when there is one.
#ifdef FIXTURE_BELOW
extern "C" __declspec(dllimport) int FIXTURE_BELOW();
#endif

extern "C" __declspec(dllexport) int FIXTURE_NAME()
{
#ifdef FIXTURE_BELOW
    return FIXTURE_BELOW() + 1;
#else
    return 1;
#endif
}
