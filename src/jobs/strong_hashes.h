#pragma once
// MD5, SHA-1 and SHA-256 of a stream of bytes, fed piece by piece. Two back
// ends share this interface: OpenSSL's libcrypto where it is available (it
// uses the processor's SHA instructions, several times faster than Qt's own
// code) and QCryptographicHash elsewhere.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

struct StrongHashHex {
    QString md5, sha1, sha256;  // lower-case hex
};

class StrongHashes
{
public:
    StrongHashes();
    ~StrongHashes();
    StrongHashes(const StrongHashes &) = delete;
    StrongHashes &operator=(const StrongHashes &) = delete;

    void add(const uint8_t *data, size_t length);
    // The hashes of everything added so far; adding may go on after it.
    StrongHashHex result() const;

    // Frees what the back end keeps for the calling thread (libcrypto's error
    // queue). A thread that hashes calls it before it ends, as the destructor
    // does for the thread that ends the hashes; hashing again makes it anew.
    static void release_thread_state();

private:
    struct State;
    std::unique_ptr<State> state_;
};
