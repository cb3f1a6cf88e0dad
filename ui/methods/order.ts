// The order of the evidence levels (legend and filter) and of the areas (the Methods view's groups).
import { type EvidenceLevel, methodAreas, type MethodArea } from './areas';

export const evidenceLevelOrder: readonly EvidenceLevel[] = ['A', 'B', 'C', 'def'];

export const methodAreaOrder = Object.keys(methodAreas) as readonly MethodArea[];
