import { trainingProfile } from '../../engine/shape/trainingProfile';
import { resultCache } from '../../engine/identity/resultCache';

/** The training profile, shared by the glance strip and the profile card, which read the same 91 days. */
export const sharedTrainingProfile = resultCache(trainingProfile);
