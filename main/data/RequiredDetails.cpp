#include "data/RequiredDetails.h"

namespace RequiredDetails {

const QList<RequiredDetail> &all()
{
    using D = RequiredDetail;
    static const QList<RequiredDetail> order
        = { D::Code, D::FirstName, D::LastName, D::Sex, D::Age, D::Group, D::Education };
    return order;
}

std::optional<RequiredDetail> firstMissing(
    const std::function<QString(RequiredDetail)> &valueOf, const QList<RequiredDetail> &checked)
{
    for (const RequiredDetail detail : all()) {
        if (checked.contains(detail) && valueOf(detail).trimmed().isEmpty())
            return detail;
    }
    return std::nullopt;
}

} // namespace RequiredDetails
