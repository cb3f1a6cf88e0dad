// The fitness card of the Methods view, as the root mounts it.
export { FitnessCard } from './FitnessCard';
