// The Season view, as the root mounts it.
export { SeasonView } from './SeasonView';
export { type SeasonData, seasonWorkAhead } from './seasonParts';
