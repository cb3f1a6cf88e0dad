import { describe, expect, it } from 'vitest';
import defaults from '../../config/build_constants.json';
import { doiResolver, feedbackAddress, privacyUrl, releaseHost, supportUrl } from './buildConstants';

describe('build constants', () => {
  it('are the values CMake builds the native side with by default', () => {
    expect({ feedbackAddress, supportUrl, privacyUrl, releaseHost, doiResolver }).toEqual({
      feedbackAddress: defaults.PACELOOM_FEEDBACK_ADDRESS,
      supportUrl: defaults.PACELOOM_SUPPORT_URL,
      privacyUrl: defaults.PACELOOM_PRIVACY_URL,
      releaseHost: defaults.PACELOOM_RELEASE_HOSTS.split(';')[0],
      doiResolver: defaults.PACELOOM_DOI_RESOLVER,
    });
  });
});
