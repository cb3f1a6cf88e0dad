// The heart-rate zone cards of the Methods view, as the root mounts them.
export { HrZonesCard } from './HrZonesCard';
export { TimeInZonesCard } from './TimeInZonesCard';
