/*
 * Starts a child process with its stdout and stderr sent into two pipes, reads both to the end and
 * waits for its exit code; it also quotes an argument and splits captured text into lines.
 * MakePipe makes each pipe. RunChild hands the write ends to the child and closes its own copies,
 * and Drain then reads each read end until the child's side closes.
 */
#include "ChildProcess.h"

#include "platform/UniqueResource.h"

#include <windows.h>

#include <sstream>
#include <stdexcept>
#include <thread>

namespace appatlas {

namespace {

void MakePipe(UniqueHandle& readEnd, UniqueHandle& writeEnd)
{
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE r, w;
    if (!CreatePipe(&r, &w, &inherit, 0)) throw std::runtime_error("CreatePipe failed");
    readEnd.Reset(r);
    writeEnd.Reset(w);
    // Only the write end is meant for the child, so the read end loses inheritance before
    // CreateProcessW runs.
    SetHandleInformation(r, HANDLE_FLAG_INHERIT, 0);
}

void Drain(HANDLE pipe, std::string& into)
{
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) into.append(buffer, read);
}

}  // namespace

std::wstring Quote(const std::wstring& argument)
{
    return L"\"" + argument + L"\"";
}

ChildResult RunChild(const std::wstring& commandLine)
{
    UniqueHandle outRead, outWrite, errRead, errWrite;
    MakePipe(outRead, outWrite);
    MakePipe(errRead, errWrite);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite.Get();
    startup.hStdError = errWrite.Get();
    PROCESS_INFORMATION process = {};
    // A program written a moment ago may still be held by whoever wrote or
    // scans it; such a start is tried again for a short while.
    DWORD error = 0;
    // Up to 10 tries 50 ms apart, about half a second. error is still nonzero after the loop only
    // when every try failed.
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::wstring mutableLine = commandLine;
        if (CreateProcessW(nullptr, &mutableLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
            error = 0;
            break;
        }
        error = GetLastError();
        Sleep(50);
    }
    if (error != 0) {
        std::string narrow(commandLine.begin(), commandLine.end());
        throw std::runtime_error("CreateProcessW failed with error " + std::to_string(error) + ": " + narrow);
    }
    UniqueHandle processHandle(process.hProcess), threadHandle(process.hThread);
    // The parent's copies of the write ends must close here. Otherwise ReadFile would never see
    // the pipe end, and Drain would block after the child exits.
    outWrite.Reset();
    errWrite.Reset();

    ChildResult result;
    // stderr is read on its own thread, so a child that fills one pipe while the other is being
    // read cannot stall both processes.
    std::thread errReader([&] { Drain(errRead.Get(), result.Err); });
    Drain(outRead.Get(), result.Out);
    errReader.join();
    WaitForSingleObject(processHandle.Get(), INFINITE);
    GetExitCodeProcess(processHandle.Get(), &result.ExitCode);
    return result;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace appatlas
