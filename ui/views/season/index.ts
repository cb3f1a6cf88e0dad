// The Season view, as the root mounts it.
export { SeasonView } from './SeasonView';
export { seasonWorkAhead } from './seasonParts';
