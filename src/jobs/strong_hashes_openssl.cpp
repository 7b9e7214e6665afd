#include "jobs/strong_hashes.h"

#include <new>
#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

// One running digest; freed with its owner.
struct Digest {
    explicit Digest(const EVP_MD *type) : ctx(EVP_MD_CTX_new())
    {
        if (!ctx || EVP_DigestInit_ex(ctx, type, nullptr) != 1)
            throw std::bad_alloc();
    }
    ~Digest() { EVP_MD_CTX_free(ctx); }
    Digest(const Digest &) = delete;
    Digest &operator=(const Digest &) = delete;

    void add(const uint8_t *data, size_t length) { EVP_DigestUpdate(ctx, data, length); }

    // Finished on a copy, so that the running digest can go on.
    QString hex() const
    {
        EVP_MD_CTX *copy = EVP_MD_CTX_new();
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        const bool ok = copy && EVP_MD_CTX_copy_ex(copy, ctx) == 1 && EVP_DigestFinal_ex(copy, out, &length) == 1;
        EVP_MD_CTX_free(copy);
        if (!ok)
            throw std::bad_alloc();
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(out), int(length)).toHex());
    }

    EVP_MD_CTX *ctx;
};

}  // namespace

struct StrongHashes::State {
    Digest md5{EVP_md5()};
    Digest sha1{EVP_sha1()};
    Digest sha256{EVP_sha256()};
};

StrongHashes::StrongHashes() : state_(std::make_unique<State>()) {}

StrongHashes::~StrongHashes()
{
    state_.reset();
    release_thread_state();
}

// libcrypto keeps state for each thread that hashes and frees it from a
// handler that runs as the thread ends. A job's thread can end while the
// program is already exiting, and libcrypto's own exit handler frees that
// state as well: the two race, and the heap is corrupted or the state leaks.
// Released here instead, while the thread is still at work.
void StrongHashes::release_thread_state()
{
    OPENSSL_thread_stop();
}

void StrongHashes::add(const uint8_t *data, size_t length)
{
    state_->md5.add(data, length);
    state_->sha1.add(data, length);
    state_->sha256.add(data, length);
}

StrongHashHex StrongHashes::result() const
{
    return {state_->md5.hex(), state_->sha1.hex(), state_->sha256.hex()};
}
