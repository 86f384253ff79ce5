#pragma once
// How an operation that opens, writes or flushes went: ok, or a one-line
// reason fit to show the user. Every such operation in the platform and
// database layers returns one, and the compiler insists it is looked at.
//
//   Status s = file.open(path);
//   if (!s) show(s.reason());
//
// A sequence of steps keeps the first failure (later ones are usually its
// consequences): s.update(next) replaces an ok s only.
#include <string>
#include <utility>

namespace kw {

class [[nodiscard]] Status {
public:
    // Ok.
    Status() = default;
    // A failure; an empty reason still fails, as "failed".
    static Status failure(std::string reason) { return Status(reason.empty() ? std::string("failed") : std::move(reason)); }

    bool ok() const { return reason_.empty(); }
    explicit operator bool() const { return ok(); }
    // Empty when ok.
    const std::string& reason() const { return reason_; }

    // Keeps the first failure: takes later only while this one is ok.
    Status& update(Status later) {
        if (ok()) *this = std::move(later);
        return *this;
    }

    friend bool operator==(const Status&, const Status&) = default;

private:
    explicit Status(std::string reason) : reason_(std::move(reason)) {}
    std::string reason_;
};

}  // namespace kw
