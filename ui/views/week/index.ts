// The Week view, as the root mounts it.
export { WeekView } from './WeekView';
