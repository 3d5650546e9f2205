#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

/// The details every examinee must have.
enum class RequiredDetail { Code, FirstName, LastName, Sex, Age, Group, Education };

/// The rule both panels that take an examinee's details keep: the required
/// details in a fixed order, each stored trimmed, so a value of blanks only
/// counts as missing.
namespace RequiredDetails {

/// Every required detail in the order they are checked: code, first name,
/// family name, sex, age, group, education.
const QList<RequiredDetail> &all();

/// The first detail of \a checked, taken in the order of all(), whose value
/// as \a valueOf gives it is empty or blanks only; none when all are there.
std::optional<RequiredDetail> firstMissing(
    const std::function<QString(RequiredDetail)> &valueOf, const QList<RequiredDetail> &checked = all());

} // namespace RequiredDetails
