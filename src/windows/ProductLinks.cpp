// The product's web addresses as the build names them; a build that names none shows none of the links.
#include "windows/ProductLinks.h"

#ifndef VORCASTA_HOME_PAGE
#define VORCASTA_HOME_PAGE ""
#endif
#ifndef VORCASTA_DONATION_PAGE
#define VORCASTA_DONATION_PAGE ""
#endif
#ifndef VORCASTA_FACEBOOK_PAGE
#define VORCASTA_FACEBOOK_PAGE ""
#endif
#ifndef VORCASTA_TWITTER_PAGE
#define VORCASTA_TWITTER_PAGE ""
#endif

TProductLinks BuiltProductLinks()
{
    return {QString::fromUtf8(VORCASTA_HOME_PAGE), QString::fromUtf8(VORCASTA_DONATION_PAGE),
            QString::fromUtf8(VORCASTA_FACEBOOK_PAGE), QString::fromUtf8(VORCASTA_TWITTER_PAGE)};
}
