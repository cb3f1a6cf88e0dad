// The Macro plan view, as the root mounts it.
export { MacroPlanView } from './MacroPlanView';
export { checkStoredPlanAhead } from './macroModel';
