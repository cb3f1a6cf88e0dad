// The "Where I stand" view, as the root mounts it.
export { StandingView } from './StandingView';
