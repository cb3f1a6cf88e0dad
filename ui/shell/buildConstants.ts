/**
 * The maker's addresses as the build fixed them. The native side reads the same CMake cache variables, so
 * the opener's allowed mailto: prefix and the feedback form can never name different addresses.
 */
export const feedbackAddress = 'feedback@paceloom.app';
export const supportUrl = 'https://paceloom.app/support';
export const privacyUrl = 'https://paceloom.app/privacy';
export const releaseHost = 'https://releases.paceloom.app';
/** Where a DOI becomes a web address: the resolver's address with the DOI appended. */
export const doiResolver = 'https://doi.org/';
