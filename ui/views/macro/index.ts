// The Macro plan view, as the root mounts it.
export { MacroPlanView } from './MacroPlanView';
export { checkStoredPlanAhead, type StoredPlanChecks } from './macroModel';
