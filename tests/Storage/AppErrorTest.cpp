/*
 * Tests an error value built through one named constructor per kind, each giving a fixed Korean
 * user message. Some messages are filled with a detail, a path, a format name or a retry count in
 * seconds. The tests check that what() returns the UTF-8 bytes of message(), and how a retry time
 * in seconds becomes the integer shown. They also check that equality compares both the kind and
 * the stored payload.
 */
#include "Storage/AppError.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <limits>

using namespace mossleaf;

namespace {

TEST(AppErrorTest, MessagePerCase)
{
    // databaseFailure("") keeps its empty parentheses, whereas saveFailed() without a path leaves
    // out the parenthesised part entirely.
    const struct
    {
        AppError error;
        AppError::Kind kind;
        QString message;
    } cases[] = {
        {AppError::databaseFailure(""), AppError::Kind::databaseFailure,
         "데이터베이스 작업에 실패했습니다 (). 데이터는 마지막 저장 시점까지 보존됩니다."},
        {AppError::databaseFailure("디스크 가득 참"), AppError::Kind::databaseFailure,
         "데이터베이스 작업에 실패했습니다 (디스크 가득 참). 데이터는 마지막 저장 시점까지 "
         "보존됩니다."},
        {AppError::saveFailed(), AppError::Kind::saveFailed,
         "저장에 실패했습니다. 변경 내용은 편집기에 남아 있으니 다시 저장해 보세요."},
        {AppError::saveFailed(QStringLiteral("/tmp/a.txt")), AppError::Kind::saveFailed,
         "저장에 실패했습니다 (/tmp/a.txt). 변경 내용은 편집기에 남아 있으니 다시 저장해 보세요."},
        {AppError::apiRateLimited(30), AppError::Kind::apiRateLimited,
         "요청이 너무 많습니다. 30초 후 다시 시도해 주세요."},
        {AppError::apiRateLimited(0), AppError::Kind::apiRateLimited,
         "요청이 너무 많습니다. 0초 후 다시 시도해 주세요."},
        {AppError::apiRateLimited(), AppError::Kind::apiRateLimited,
         "요청이 너무 많습니다. 잠시 후 다시 시도해 주세요."},
        {AppError::exportFailed("RTF"), AppError::Kind::exportFailed,
         "RTF 형식으로 내보내지 못했습니다. 원본 노트는 변경되지 않았습니다."},
        {AppError::documentCorrupted(), AppError::Kind::documentCorrupted,
         "문서 데이터를 읽을 수 없습니다. 최근 버전 기록에서 복원을 시도해 보세요."},
        {AppError::permissionDenied(), AppError::Kind::permissionDenied,
         "이 위치에 접근할 권한이 없습니다. 설정에서 폴더 접근 권한을 다시 부여해 주세요."},
        {AppError::securityBookmarkExpired(), AppError::Kind::securityBookmarkExpired,
         "저장된 폴더 접근 권한이 만료되었습니다. 폴더를 다시 선택해 주세요."},
        {AppError::cloudUnavailable(), AppError::Kind::cloudUnavailable,
         "지금은 클라우드 저장소에 연결할 수 없습니다. 변경 내용은 로컬에 저장되며 연결이 "
         "복구되면 동기화됩니다."},
        {AppError::syncConflict(), AppError::Kind::syncConflict,
         "같은 노트가 로컬과 클라우드에서 모두 수정되었습니다. 어떤 버전을 유지할지 선택해 "
         "주세요."},
        {AppError::authenticationRequired(), AppError::Kind::authenticationRequired,
         "다시 로그인해야 합니다."},
    };
    for (const auto &[error, kind, message] : cases) {
        EXPECT_EQ(error.kind(), kind);
        EXPECT_EQ(error.message(), message);
        // what() must be exactly the UTF-8 encoding of message(), non-ASCII text included.
        EXPECT_STREQ(error.what(), message.toUtf8().constData());
    }
}

// Truncation toward zero turns 2.9 into 2 and -1.5 into -1, where floor would give -2. 9.0e15 is
// printed in full digits, with no exponent.
TEST(AppErrorTest, RetrySecondsAreTruncatedTowardZero)
{
    const struct
    {
        double seconds;
        QString number;
    } cases[] = {{2.9, "2"}, {-1.5, "-1"}, {0.4, "0"}, {9.0e15, "9000000000000000"}};
    for (const auto &[seconds, number] : cases) {
        EXPECT_EQ(AppError::apiRateLimited(seconds).message(),
                  "요청이 너무 많습니다. " + number + "초 후 다시 시도해 주세요.");
    }
}

// Non-finite values, and values outside the signed 64-bit range, act as no retry time at all.
// 9223372036854775808.0 is 2^63, one past the largest value; -1e19 lies below the smallest.
TEST(AppErrorTest, RetryTimeThatFitsNoIntegerCountsAsAbsent)
{
    const double unusable[] = {std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               1e300,
                               -1e19,
                               9223372036854775808.0};
    for (const double seconds : unusable) {
        const AppError error = AppError::apiRateLimited(seconds);
        EXPECT_EQ(error.message(), "요청이 너무 많습니다. 잠시 후 다시 시도해 주세요.") << seconds;
        // The unusable value is not kept, so the error equals the constructor called without an
        // argument.
        EXPECT_FALSE(error.retryAfter().has_value());
        EXPECT_EQ(error, AppError::apiRateLimited());
    }
    // -2^63 is exactly the smallest signed 64-bit value, so it fits and is printed.
    EXPECT_EQ(AppError::apiRateLimited(-9223372036854775808.0).message(),
              "요청이 너무 많습니다. -9223372036854775808초 후 다시 시도해 주세요.");
}

TEST(AppErrorTest, EqualityComparesCaseAndPayload)
{
    EXPECT_EQ(AppError::apiRateLimited(), AppError::apiRateLimited());
    // An absent retry time and a zero retry time are different payloads.
    EXPECT_NE(AppError::apiRateLimited(), AppError::apiRateLimited(0));
    EXPECT_EQ(AppError::apiRateLimited(1.5), AppError::apiRateLimited(1.5));
    // The payload is compared as the given double, so 1.5 and 1.25 differ even though both would
    // be shown as 1.
    EXPECT_NE(AppError::apiRateLimited(1.5), AppError::apiRateLimited(1.25));
    // No path and an empty path are different payloads.
    EXPECT_NE(AppError::saveFailed(), AppError::saveFailed(QString()));
    EXPECT_EQ(AppError::saveFailed(QStringLiteral("a")), AppError::saveFailed(QStringLiteral("a")));
    EXPECT_NE(AppError::databaseFailure("a"), AppError::exportFailed("a"));
    EXPECT_NE(AppError::syncConflict(), AppError::cloudUnavailable());
}

} // namespace
