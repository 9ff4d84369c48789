// The host library the installer test's stand-in program holds loaded.
extern "C" __declspec(dllexport) int selvo_host_main(int, char**)
{
    return 0;
}
