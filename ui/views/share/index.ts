// The share card, which the Macro plan view shows.
export { ShareCard } from './ShareCard';
