import { trainingProfile } from '../../engine/shape/trainingProfile';
import { rememberLast } from '../../engine/identity/keepIdentity';

/** The training profile, shared by the glance strip and the profile card, which read the same 91 days. */
export const sharedTrainingProfile = rememberLast(trainingProfile);
