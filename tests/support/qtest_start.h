#pragma once
// Starting an emulator (or anything with bool start(std::string *why)) inside
// a QtTest test function: the test fails there, with the reason.

#include <QtTest>

#include <string>

#define START(fixture)                                              \
    do {                                                            \
        std::string startError;                                     \
        QVERIFY2((fixture).start(&startError), startError.c_str()); \
    } while (0)
