/**
 * The maker's addresses as the build fixed them. They come from the same CMake cache variables as the
 * native side's (vite.config.ts hands them in), so the opener's allowed mailto: prefix and the feedback
 * form can never name different addresses.
 */
declare const __PACELOOM_FEEDBACK_ADDRESS__: string;
declare const __PACELOOM_SUPPORT_URL__: string;
declare const __PACELOOM_PRIVACY_URL__: string;
declare const __PACELOOM_RELEASE_HOST__: string;
declare const __PACELOOM_DOI_RESOLVER__: string;

export const feedbackAddress: string = __PACELOOM_FEEDBACK_ADDRESS__;
export const supportUrl: string = __PACELOOM_SUPPORT_URL__;
export const privacyUrl: string = __PACELOOM_PRIVACY_URL__;
export const releaseHost: string = __PACELOOM_RELEASE_HOST__;
/** Where a DOI becomes a web address: the resolver's address with the DOI appended. */
export const doiResolver: string = __PACELOOM_DOI_RESOLVER__;
